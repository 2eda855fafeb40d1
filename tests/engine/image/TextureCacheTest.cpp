/*
 * Checks the texture cache against real picture files in a resource folder set up by the fixture.
 * A loaded texture is shared by later requests for the same full path and counted in a byte total
 * until it is removed. A failed load leaves nothing behind, so the same path can succeed once a
 * proper file is there.
 */
#include "engine/image/TextureCache.h"

#include "engine/director/Director.h"

#include "engine/fixtures/ResourceFolderFixture.h"

#include <gtest/gtest.h>

namespace {

class TextureCacheTest : public testsupport::ResourceFolderFixture {};

TEST_F(TextureCacheTest, LoadsOnceByFullPathAndCountsDeviceBytes) {
    writePicture("img_star1.png", 4, 3);
    writePicture("img_worldmap12/img_worldmap12lamp1.png", 10, 20);
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    EXPECT_EQ(cache, engine::TextureCache::getInstance());

    engine::Texture2D* star = cache->load("img_star1.png");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getPixelsWide(), 4);
    EXPECT_EQ(star->getPixelsHigh(), 3);
    EXPECT_EQ(star->getContentSize(), engine::Size(4, 3));
    EXPECT_EQ(star->getPath(), resourcePath("img_star1.png"));
    EXPECT_EQ(cache->load("img_star1.png"), star);
    // Short name and full path lead to one entry, so the pointers must be equal.
    EXPECT_EQ(cache->load(resourcePath("img_star1.png")), star);  // the same full path
    EXPECT_EQ(cache->find("img_star1.png"), star);

    engine::Texture2D* lamp = cache->load("img_worldmap12/img_worldmap12lamp1.png");
    ASSERT_NE(lamp, nullptr);
    // Four bytes per pixel: 48 for the star and 800 for the lamp, 848 together. Loading the star
    // three times must not raise the sum.
    EXPECT_EQ(cache->totalBytes(), 4u * 3 * 4 + 10u * 20 * 4);

    star->retain();  // a caller that keeps a texture outlives its removal from the cache
    cache->remove(star);
    EXPECT_EQ(cache->find("img_star1.png"), nullptr);
    EXPECT_EQ(cache->totalBytes(), 10u * 20 * 4);
    EXPECT_EQ(star->getPixelsWide(), 4);
    // Gives back the reference taken above, so the texture must not be used after this.
    star->release();
    cache->removeAll();
    EXPECT_EQ(cache->totalBytes(), 0u);
}

TEST_F(TextureCacheTest, FailuresAreNotCachedSoALaterDownloadLoads) {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    engine::FileSystem* files = engine::FileSystem::getInstance();
    const std::string picture = files->writablePath() + "avatar_download_3.png";

    // The path is tried three times: with no file, with text that is not a picture, and with a
    // valid one. Remembering either failure would break the last load.
    EXPECT_EQ(cache->load(picture), nullptr);
    ASSERT_TRUE(files->writeString(picture, "<html>not a picture</html>"));
    EXPECT_EQ(cache->load(picture), nullptr);
    EXPECT_TRUE(logs().contains("texture not loaded: " + picture));

    std::vector<uint8_t> rgb(6 * 5 * 3, 0x40);
    // JPEG data under a .png name, so the cache must also go by content.
    ASSERT_TRUE(files->writeString(picture, testsupport::encodeJpeg(6, 5, rgb)));
    engine::Texture2D* texture = cache->load(picture);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 6);
    EXPECT_FALSE(texture->hasAlpha());
    EXPECT_EQ(texture->getPath(), picture);
}

}  // namespace
