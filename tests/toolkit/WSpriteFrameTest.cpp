// What a pooled sprite shows and remembers, its edges, and the turning setter.
#include <gtest/gtest.h>

#include <string>

#include "ToolkitNodeFixture.h"
#include "engine/actions/Actions.h"
#include "engine/image/Texture2D.h"
#include "engine/io/FileSystem.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "toolkit/WScene.h"
#include "toolkit/WSprite.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace testsupport {
namespace {

// Gives the bare file name of the texture, or an empty text when there is none. A path without a
// slash works as well: find_last_of then returns npos, and npos + 1 wraps to 0, so the whole path
// is kept.
std::string shownPicture(const WSprite* sprite) {
    if (sprite->getTexture() == nullptr) {
        return "";
    }
    const std::string& path = sprite->getTexture()->getPath();
    return path.substr(path.find_last_of('/') + 1);
}

class SpriteFrameTest : public ToolkitNodeFixture {};

TEST_F(SpriteFrameTest, ShowsImagesFromTheCacheOrTheFileAndRemembersTheirNames) {
    WSprite* sprite = WSprite::create(kNormal);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(shownPicture(sprite), kNormal);
    EXPECT_EQ(sprite->getContentSize(), Size(100, 60));
    EXPECT_EQ(sprite->getimageNameNow(), kNormal);

    // Name and picture can part ways here: the remembered name is the one last asked for, not the
    // one on screen.
    sprite->setFrame(kMissing, true);
    EXPECT_EQ(sprite->getimageNameNow(), kMissing) << "a missing image's name is still remembered";
    EXPECT_EQ(shownPicture(sprite), kNormal) << "and the picture stays as it was";

    // Loading a picture that exists also takes over its size, 300 x 300 instead of 100 x 60.
    sprite->setFrame(kBig, false);
    EXPECT_EQ(shownPicture(sprite), kBig);
    EXPECT_EQ(sprite->getContentSize(), Size(300, 300));
    EXPECT_EQ(sprite->getimageNameNow(), kBig);

    // The image already shown is not looked up again, even when its frame changed since.
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // The cache is shared by the whole program, so its entry is kept to be put back later. The
    // reference keeps the frame alive once the entry is replaced, and it is null if the cache held
    // no such frame.
    engine::RefPtr<engine::SpriteFrame> original(frames->find(kBig));
    frames->add(engine::SpriteFrame::create(kSmall, Rect(0, 0, 20, 20)), kBig);
    // The cache now has the small picture under the big one's name. A fresh lookup would show the
    // small one, so seeing the big one proves that the repeated name was skipped.
    sprite->setFrame(kBig, true);
    EXPECT_EQ(shownPicture(sprite), kBig);
    // Puts the cache back as it was found: the old frame if there was one, otherwise no entry at
    // all. A swapped frame left behind would show up in later tests.
    if (original) {
        frames->add(original.get(), kBig);
    } else {
        frames->remove(kBig);
    }

    // Clearing resets texture, size and name together. An old name left behind could make the next
    // setFrame with that name look like a repeat.
    sprite->clearTexture();
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size::ZERO);
    EXPECT_EQ(sprite->getimageNameNow(), "");
}

TEST_F(SpriteFrameTest, AFrameObjectIsNamedByItsFileWithoutTheLongestSearchPath) {
    // The empty path is a prefix of every file path, so it would leave "pictures/" in the name.
    // Cutting the longest matching search path leaves the bare file name.
    engine::FileSystem::getInstance()->setSearchPaths({"", "pictures/"});
    WSprite* sprite = WSprite::create("");
    sprite->setSpriteFrame(engine::SpriteFrame::create(kSmall, Rect(0, 0, 20, 20)));
    EXPECT_EQ(sprite->getimageNameNow(), kSmall);
    EXPECT_EQ(shownPicture(sprite), kSmall);

    // A frame set by name is named by its file in the end, as the frame setter makes it.
    engine::SpriteFrameCache::getInstance()->add(engine::SpriteFrame::create(kBig, Rect(0, 0, 300, 300)),
                                                  "alias_of_big");
    // The lookup uses the alias, but the sprite then remembers the file's name, so the alias can't
    // be read back from it.
    sprite->setSpriteFrame("alias_of_big");
    EXPECT_EQ(sprite->getimageNameNow(), kBig);
    engine::SpriteFrameCache::getInstance()->remove("alias_of_big");
}

TEST_F(SpriteFrameTest, EdgesFollowPositionSizeAndAnchor) {
    // One anchor with the edges expected for it: x1 is left, x2 right, y1 bottom and y2 top. The
    // picture is 100 x 60 at (540, 960), so anchor (1, 0.25) gives x1 = 540 - 100 = 440 and y1 =
    // 960 - 0.25 x 60 = 945, with x2 and y2 one width and one height further.
    struct Row {
        Vec2 anchor;
        float x1, x2, y1, y2;
    };
    const Row rows[] = {
        {Vec2(0.5f, 0.5f), 490, 590, 930, 990},
        {Vec2(0, 0), 540, 640, 960, 1020},
        {Vec2(1, 0.25f), 440, 540, 945, 1005},
    };
    WSprite* sprite = WSprite::create(kNormal);
    sprite->setPosition(Vec2(540, 960));
    for (const Row& row : rows) {
        // The position is set once before the loop; edges have to be worked out from the current
        // anchor rather than stored when the sprite was placed.
        sprite->setAnchorPoint(row.anchor);
        EXPECT_FLOAT_EQ(sprite->getPositionX1(), row.x1);
        EXPECT_FLOAT_EQ(sprite->getPositionX2(), row.x2);
        EXPECT_FLOAT_EQ(sprite->getPositionY1(), row.y1);
        EXPECT_FLOAT_EQ(sprite->getPositionY2(), row.y2);
    }
}

TEST_F(SpriteFrameTest, OnlyTheSpritesOwnSetterTurnsAnAutoRotatingSprite) {
    WSprite* sprite = WSprite::create(kNormal);
    scene()->addChild(sprite);
    sprite->setPosition(Vec2(100, 100));
    sprite->setAutomaticRotate(true);
    // The angle comes from the step just made, from (100, 100) to (200, 100). That is a move to
    // the right, and headings count 0 as up and 90 as right.
    sprite->setPosition(Vec2(200, 100));
    EXPECT_NEAR(sprite->getRotation(), 90.0f, 1e-4);
    // The overload with two numbers must turn the sprite too. The move is straight down, where 180
    // and -180 are the same heading, so the sign is dropped.
    sprite->setPosition(200.0f, 0.0f);
    EXPECT_NEAR(std::fabs(sprite->getRotation()), 180.0f, 1e-4);

    // Back to zero first, so a turn would show: the move from (200, 0) to (0, 0) goes left and
    // would give -90.
    sprite->setRotation(0.0f);
    sprite->runAction(engine::MoveTo::create(0.1f, Vec2(0, 0)));
    frames(10);
    EXPECT_EQ(sprite->getPosition(), Vec2(0, 0));
    EXPECT_EQ(sprite->getRotation(), 0.0f) << "engine actions move it through the engine setter";
}

// A screen overriding enter and exit as the game's screens do.
class Screen : public WScene {
public:
    int enters = 0;
    int exits = 0;
    void onEnter() override {
        ++enters;
        // The base call is needed, since it passes the enter on to the children; without it the
        // child would not be running. The exit below works the same way.
        WScene::onEnter();
    }
    void onExit() override {
        ++exits;
        WScene::onExit();
    }
};

TEST_F(SpriteFrameTest, AScreenOverridingEnterAndExitStillRunsThePlainNodeSequence) {
    auto* screen = new Screen();
    // The reference left to the autorelease pool keeps the screen alive after removeFromParent, so
    // its exit counter can still be read. No frame may run before those last checks.
    screen->autorelease();
    WSprite* child = WSprite::create(kNormal);
    screen->addChild(child);
    scene()->addChild(screen);
    // The parent scene is already running, so addChild enters the screen at once and one time,
    // with no frame in between.
    EXPECT_EQ(screen->enters, 1);
    EXPECT_TRUE(screen->isRunning());
    EXPECT_TRUE(child->isRunning());
    screen->removeFromParent();
    EXPECT_EQ(screen->exits, 1);
    EXPECT_FALSE(child->isRunning());
}

}  // namespace
}  // namespace testsupport
