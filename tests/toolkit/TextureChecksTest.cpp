/*
 * Tests the texture checks, the texture list and the animations built from numbered pictures.
 * Pictures are encoded in memory and written as resources, plain or packed, and the outcome is
 * read from the sprite frame cache, the log and the return values. The cached check remembers a
 * miss, which the list's warming shares, while the file check looks again on each call. This
 * memory belongs to the process, so the fixture clears it around each test.
 */
#include "ResourceFixture.h"

#include "engine/app/TestReset.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/fixtures/ImageWriter.h"
#include "engine/image/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Animate.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "toolkit/WPreloadPlugins.h"
#include "toolkit/WSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::pack;

// Four bytes per pixel, all alike: the tests look only at the size, which also serves to tell
// pictures apart.
std::string png(int width, int height) {
    testsupport::PngLayout layout;
    layout.width = width;
    layout.height = height;
    layout.rows.assign(static_cast<std::size_t>(width * height * 4), 0x7f);
    return testsupport::encodePng(layout);
}

class TextureChecks : public ::testing::Test {
protected:
    void SetUp() override { clearCaches(); }
    void TearDown() override { clearCaches(); }
    // Three separate states have to go: the remembered check results, the names in the texture
    // list and the engine's own caches. Leaving the first would let a miss from one test hide a
    // picture that another one has made.
    static void clearCaches() {
        WSupport::clearTextureChecksForTesting();
        WPreloadPlugins::getInstance()->resetForTesting();
        engine::resetEngineForTests();
    }
    // Joins without a separator, so it relies on writablePath() ending in one.
    std::string writable(const std::string& name) const {
        return engine::FileSystem::getInstance()->writablePath() + name;
    }

    testsupport::ResourceFixture fixture;
};

TEST_F(TextureChecks, AvailablePicturesRegisterAFrameOfTheirSize) {
    fixture.resource("img_plain.png", png(6, 4));
    // The file is stored with ".pack" at the end but is asked for, and registered, under the name
    // without it.
    fixture.packed("img_packed.png.pack", png(3, 5));
    const struct {
        std::string name;
        float width, height;
    } cases[] = {{"img_plain.png", 6, 4}, {"img_packed.png", 3, 5}};
    for (const auto& c : cases) {
        EXPECT_TRUE(WSupport::checkTextureCache(c.name, true)) << c.name;
        const engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->find(c.name);
        ASSERT_NE(frame, nullptr) << c.name;
        // The frame covers the whole picture from the origin, so a 3 x 5 picture gives (0, 0, 3,
        // 5).
        EXPECT_EQ(frame->getRect(), engine::Rect(0, 0, c.width, c.height)) << c.name;
    }
}

TEST_F(TextureChecks, AMissingPictureStaysMissingForTheRun) {
    engine::FileSystem::getInstance()->setMissingFileNotices(false);
    engine::testing::LogCapture capture;
    EXPECT_FALSE(WSupport::checkTextureCache("img_late.png", true));
    EXPECT_FALSE(WSupport::checkTextureCache("img_late.png", true));
    // Two calls but one message: the second call is answered from the remembered miss and doesn't
    // log again.
    EXPECT_EQ(capture.count("Error 'checkTextureCache': img_late.png"), 1);
    // The picture now exists, yet the answer stays false until the checks are cleared.
    fixture.resource("img_late.png", png(2, 2));
    EXPECT_FALSE(WSupport::checkTextureCache("img_late.png", true)) << "the miss is remembered";
    EXPECT_FALSE(WSupport::checkTextureCache("", true));
    EXPECT_FALSE(WSupport::checkTextureCache("img_quiet.png", false));
    // The second argument decides whether a miss is logged; here it was false.
    EXPECT_EQ(capture.count("Error 'checkTextureCache': img_quiet.png"), 0);
}

// A path in the writable folder is an exception to the remembered miss: a picture may be
// downloaded later in the same run, so the first false must not stick.
TEST_F(TextureChecks, DownloadsInTheWritableFolderAreTestedEachTime) {
    engine::FileSystem::getInstance()->setMissingFileNotices(false);
    const std::string avatar = writable("avatar_download_1.png");
    EXPECT_FALSE(WSupport::checkTextureCache(avatar, false));
    ASSERT_TRUE(engine::FileSystem::getInstance()->writeString(avatar, png(8, 8)));
    EXPECT_TRUE(WSupport::checkTextureCache(avatar, false));
}

TEST_F(TextureChecks, FileCheckMakesASpriteEachTime) {
    engine::FileSystem::getInstance()->setMissingFileNotices(false);
    fixture.resource("img_sprite.png", png(2, 3));
    engine::testing::LogCapture capture;
    EXPECT_TRUE(WSupport::checkTextureFile("img_sprite.png", true));
    EXPECT_FALSE(WSupport::checkTextureFile("img_none.png", true));
    EXPECT_FALSE(WSupport::checkTextureFile("img_none.png", false));
    // Both calls missed, but only the one with true as its second argument logged.
    EXPECT_EQ(capture.count("Error 'checkTextureFile': img_none.png"), 1);
    EXPECT_FALSE(WSupport::checkTextureFile("", true));
    EXPECT_FALSE(WSupport::checkTextureFile(nullptr, true));
    fixture.resource("img_none.png", png(1, 1));
    EXPECT_TRUE(WSupport::checkTextureFile("img_none.png", true)) << "no cache";
    // Being there isn't enough: the file must also decode as a picture.
    fixture.resource("img_broken.png", "not a picture");
    EXPECT_FALSE(WSupport::checkTextureFile("img_broken.png", false));
}

// "a.png||b.png|" gives three names, the middle one empty. The closing bar ends "b.png" and
// doesn't add a fourth. The packed list is asked for without its ".pack" ending and must give the
// same result.
TEST_F(TextureChecks, TextureListHandsOutEveryNameInOrderFromPlainAndPackedLists) {
    fixture.resource("plain/data.txt", "a.png||b.png|");
    fixture.packed("packed/data.txt.pack", "a.png||b.png|");
    for (const std::string list : {"plain/data.txt", "packed/data.txt"}) {
        SCOPED_TRACE(list);
        std::vector<std::string> seen;
        WPreloadPlugins::getInstance()->preloadWithFile(list, [&](const std::string& name) { seen.push_back(name); });
        EXPECT_EQ(seen, (std::vector<std::string>{"a.png", "", "b.png"}));
        EXPECT_EQ(WPreloadPlugins::getInstance()->getListPath(), list);
        // True for a name that is in the list.
        EXPECT_TRUE(WPreloadPlugins::getInstance()->_isExit("b.png"));
        EXPECT_FALSE(WPreloadPlugins::getInstance()->_isExit("c.png"));
    }
}

TEST_F(TextureChecks, TextureListWarmsTexturesWithoutACallback) {
    engine::FileSystem::getInstance()->setMissingFileNotices(false);
    fixture.resource("img_one.png", png(4, 4));
    fixture.resource("data.txt", "img_one.png||img_two.png|");
    // With no callback the list runs the texture check itself on its names: the existing picture
    // gets a frame, and the missing one is remembered as missing, as the last check shows.
    WPreloadPlugins::getInstance()->preloadWithFile("data.txt", nullptr);
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->contains("img_one.png"));
    EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->contains("img_two.png"));
    fixture.resource("img_two.png", png(4, 4));
    EXPECT_FALSE(WSupport::checkTextureCache("img_two.png", false)) << "warming remembered the miss";
}

TEST_F(TextureChecks, TextureListSavesAndReadsBack) {
    WPreloadPlugins* list = WPreloadPlugins::getInstance();
    const std::string path = writable("data.txt");
    list->saveDataFile(path);
    EXPECT_FALSE(engine::FileSystem::getInstance()->exists(path)) << "an empty list writes nothing";
    // The list is read from the resources but saved to the writable folder, so the text compared
    // below can only come from saveDataFile().
    fixture.resource("data.txt", "x.png|y.png|");
    list->readValueFromFile("data.txt");
    list->saveDataFile(path);
    // Every name is followed by a bar, the last one too, which is the form the reader expects.
    EXPECT_EQ(testsupport::ScratchFolder::read(path), "x.png|y.png|");
    list->readValueFromFile("");
    EXPECT_EQ(list->getNames(), (std::vector<std::string>{"x.png", "y.png"})) << "an empty path changes nothing";
}

TEST_F(TextureChecks, AnimationsFromNumberedPictures) {
    engine::FileSystem::getInstance()->setMissingFileNotices(false);
    // Picture k is k pixels wide, so the widths of the collected frames tell which pictures were
    // used and in what order. Number 4 is left out on purpose.
    for (const int k : {1, 2, 3, 5}) {
        fixture.resource("fx_" + std::to_string(k) + ".png", png(k, 1));
    }
    // Numbers run from the first to the last, downwards when the first is larger, and collecting
    // stops at the first missing picture. From 5 to 3 gives only picture 5, since 4 is missing and
    // 3 is never reached; from 4 to 1 gives nothing at all.
    const struct {
        int from, to;
        std::vector<float> widths;  // of the collected frames, in order
        std::string logged;
    } cases[] = {
        {1, 3, {1, 2, 3}, ""},
        {3, 1, {3, 2, 1}, ""},
        {2, 2, {2}, ""},
        {5, 3, {5}, "Error 'createAnimateFrom': fx_4.png"},
        {4, 1, {}, "Error 'createAnimateFrom': fx_4.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        // A fresh capture for each row, so the message about "fx_4.png" is counted once in each of
        // the two rows that expect it.
        engine::testing::LogCapture capture;
        engine::Animate* animate = WSupport::createAnimateFrom("fx_%d.png", c.from, c.to, 0.1f, true);
        ASSERT_NE(animate, nullptr);
        const auto& frames = animate->getAnimation()->getFrames();
        std::vector<float> widths;
        for (const engine::SpriteFrame* frame : frames) {
            widths.push_back(frame->getRect().size.width);
        }
        EXPECT_EQ(widths, c.widths);
        // Each frame lasts 0.1 s: three frames make 0.3 s, none make 0.
        EXPECT_FLOAT_EQ(animate->getDuration(), 0.1f * static_cast<float>(c.widths.size()));
        if (!c.logged.empty()) {
            EXPECT_EQ(capture.count(c.logged), 1);
        }
        // No row reaches number 6, so a message about it would mean the loop had run past its end.
        EXPECT_FALSE(capture.contains("Error 'createAnimateFrom': fx_6.png"));
    }
}

// When even the first picture is missing the result is still a usable action, not null, with a
// duration of 0. It counts as running once started, and a single step of 1/60 s must end it.
TEST_F(TextureChecks, AnAnimationWithoutFramesEndsAtOnce) {
    engine::FileSystem::getInstance()->setMissingFileNotices(false);
    engine::resetEngineForTests();
    engine::Animate* animate = WSupport::createAnimateFrom("fx_missing_%d.png", 1, 5, 0.1f, false);
    ASSERT_NE(animate, nullptr);
    EXPECT_EQ(animate->getAnimation()->getFrames().size(), 0u);
    EXPECT_EQ(animate->getDuration(), 0.0f);
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runScene(scene);
    engine::Sprite* sprite = engine::Sprite::create();
    scene->addChild(sprite);
    sprite->runAction(animate);
    ASSERT_EQ(sprite->runningActionCount(), 1u);
    engine::Director::getInstance()->step(1.0f / 60.0f);
    EXPECT_EQ(sprite->runningActionCount(), 0u);
    engine::resetEngineForTests();
}

}  // namespace
