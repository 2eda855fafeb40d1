/*
 * Checks how a sprite takes its texture, rectangle and content size from a picture, a frame object
 * or a frame name. Frames set by name are looked up in the shared cache and then handed to the
 * virtual frame-object setter, so a subclass overriding that setter sees them all. The remaining
 * tests fix the size rules for trimmed frames and null textures, and the null result for pictures
 * that cannot be loaded.
 */
#include "engine/sprite/Sprite.h"

#include "engine/fixtures/ResourceFolderFixture.h"
#include "engine/sprite/SpriteFrameCache.h"

#include <gtest/gtest.h>

namespace {

using engine::Rect;
using engine::Size;

// Records every frame that reaches the frame-object setter, as the toolkit sprite does.
class WatchingSprite : public engine::Sprite {
public:
    using engine::Sprite::setSpriteFrame;
    // Must call the base setter after recording, since the tests also check the texture and sizes
    // it sets.
    void setSpriteFrame(engine::SpriteFrame* frame) override {
        seen.push_back(frame);
        engine::Sprite::setSpriteFrame(frame);
    }
    std::vector<engine::SpriteFrame*> seen;
};

class SpriteTest : public testsupport::ResourceFolderFixture {};

TEST_F(SpriteTest, FramesSetByNameReachTheOverriddenFrameSetter) {
    writePicture("img_fruit.png", 64, 32);
    engine::SpriteFrame* frame = engine::SpriteFrame::create("img_fruit.png", Rect(32, 0, 32, 32));
    ASSERT_NE(frame, nullptr);
    // The frame goes into the cache under a name different from its file, so the lookup below can
    // succeed only through the cache.
    engine::SpriteFrameCache::getInstance()->add(frame, "fruit_1");

    engine::RefPtr<WatchingSprite> sprite(new WatchingSprite());
    sprite->release();
    // Called with a name, but the entry in seen shows that the call ended in the overridden setter
    // above.
    sprite->setSpriteFrame("fruit_1");
    ASSERT_EQ(sprite->seen.size(), 1u);
    EXPECT_EQ(sprite->seen[0], frame);
    EXPECT_EQ(sprite->getTexture(), frame->getTexture());
    EXPECT_EQ(sprite->getTextureRect(), Rect(32, 0, 32, 32));
    EXPECT_EQ(sprite->getContentSize(), Size(32, 32));

    // An unknown name logs and changes nothing.
    sprite->setSpriteFrame("fruit_404");
    EXPECT_EQ(sprite->seen.size(), 1u);
    EXPECT_EQ(sprite->getTextureRect(), Rect(32, 0, 32, 32));
    EXPECT_TRUE(logs().contains("sprite frame not found: fruit_404"));
    // The cast picks the frame-object overload. A null frame is ignored: the sprite keeps the
    // texture it had.
    sprite->setSpriteFrame(static_cast<engine::SpriteFrame*>(nullptr));
    EXPECT_EQ(sprite->getTexture(), frame->getTexture());
}

TEST_F(SpriteTest, TheFramesOriginalSizeBecomesTheContentSize) {
    writePicture("sheet.png", 100, 100);
    engine::Texture2D* texture = engine::TextureCache::getInstance()->load("sheet.png");
    engine::SpriteFrame* trimmed = engine::SpriteFrame::createWithTexture(texture, Rect(10, 10, 20, 30), true,
                                                                         engine::Vec2(2, -1), Size(40, 50));
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(trimmed);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isTextureRectRotated());
    // The untrimmed 40 x 50 counts for layout, not the 20 x 30 cut from the sheet, so a trimmed
    // picture takes up the same space as before trimming.
    EXPECT_EQ(sprite->getContentSize(), Size(40, 50));
    EXPECT_EQ(sprite->getTextureRect(), Rect(10, 10, 20, 30));
}

TEST_F(SpriteTest, TextureRectAndNullTextureRules) {
    writePicture("img_box.png", 30, 40);
    engine::Sprite* sprite = engine::Sprite::create("img_box.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getContentSize(), Size(30, 40));

    sprite->setTextureRect(Rect(5, 5, 12, 8));
    // Setting a rectangle directly also sets the content size, here from the picture's 30 x 40
    // down to 12 x 8.
    EXPECT_EQ(sprite->getContentSize(), Size(12, 8));

    sprite->setTexture(nullptr);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    // Removing the texture leaves rectangle and size as they were, so the node's layout does not
    // collapse.
    EXPECT_EQ(sprite->getTextureRect(), Rect(5, 5, 12, 8));
    EXPECT_EQ(sprite->getContentSize(), Size(12, 8));

    sprite->setFlippedX(true);
    sprite->setFlippedY(true);
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_EQ(sprite->getContentSize(), Size(12, 8));

    engine::Sprite* empty = engine::Sprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getContentSize(), Size::ZERO);
    // A null texture is accepted here, and the size comes from the rectangle alone.
    EXPECT_TRUE(empty->initWithTexture(nullptr, Rect(0, 0, 7, 9)));
    EXPECT_EQ(empty->getContentSize(), Size(7, 9));
}

TEST_F(SpriteTest, MissingOrBrokenImagesGiveNoSprite) {
    EXPECT_EQ(engine::Sprite::create("img_missing.png"), nullptr);
    // Begins with the PNG signature and then breaks off, so the file is found and looks like a PNG
    // but cannot be decoded.
    dir_.write("res/img_broken.png", "\x89PNG\r\n\x1a\ncut");
    EXPECT_EQ(engine::Sprite::create("img_broken.png"), nullptr);
    EXPECT_EQ(engine::SpriteFrame::create("img_missing.png", Rect(0, 0, 1, 1)), nullptr);
}

}  // namespace
