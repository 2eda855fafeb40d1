// The pooled sprite's own members: giving itself and its pooled children back, the all-at-once
// touch listener, the 3D position setter and its texture face.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "ToolkitNodeFixture.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSprite.h"

using engine::Vec2;

namespace testsupport {
namespace {

class PooledSpriteTest : public ToolkitNodeFixture {
protected:
    WPoolManager* pools() { return WPoolManager::getInstance(); }
};

TEST_F(PooledSpriteTest, RemoveObjectOnceUntilHandedOutAgain) {
    WSprite* sprite = WSprite::create(kSmall);
    scene()->addChild(sprite);
    std::vector<std::size_t> hooks;
    // The hook notes how many nodes each clean-up hands over; the number of entries tells how
    // often a clean-up really took place. It refers to a local vector, so it must be taken off
    // again before the test returns.
    pools()->funcOnCleanObject = [&](const engine::RefVector<engine::Node>& nodes) { hooks.push_back(nodes.size()); };
    sprite->removeObject();
    // A second call on a sprite already given back has to do nothing. Otherwise the pool would
    // hold it twice and could hand the same object to two owners.
    sprite->removeObject();
    EXPECT_EQ(hooks.size(), 1u);
    EXPECT_EQ(pools()->getPoolSize(WPoolManager::SPRITE), 1);
    // The pool gives back the very same object, which must now count as in use again; if it
    // didn't, the removeObject below would be skipped and hooks would stay at 1.
    WSprite* again = WSprite::create(kSmall);
    ASSERT_EQ(again, sprite);
    scene()->addChild(again);
    again->removeObject();
    EXPECT_EQ(hooks.size(), 2u);
    // The pool manager is a singleton that outlives this test, and the hook refers to a local of
    // it.
    pools()->funcOnCleanObject = nullptr;

    WSprite* panel = WSprite::create("");
    scene()->addChild(panel);
    panel->addChild(WButtonSprite::create(kNormal, ""));
    panel->addChild(engine::Node::create());
    // Both children leave the panel, but just the button lands in a pool, as a plain node has
    // none. The panel itself stays with its parent, unlike with removeObject.
    panel->clearObject();
    EXPECT_EQ(panel->getChildrenCount(), 0u);
    EXPECT_EQ(pools()->getPoolSize(WPoolManager::BUTTON), 1);
    EXPECT_EQ(panel->getParent(), scene());
}

TEST_F(PooledSpriteTest, SpriteMultiTouchPositionAndTexture) {
    WSprite* sprite = WSprite::create(kBig);
    scene()->addChild(sprite);
    sprite->setPosition(Vec2(540, 960));
    int taps = 0;
    sprite->setOnTouchFunc([&] { ++taps; });
    sprite->registerMultiTouch();
    EXPECT_TRUE(sprite->isRegisteredTouch());
    EXPECT_EQ(engine::Director::getInstance()->getEventDispatcher()->listenerCountFor(sprite), 1u);
    tap(Vec2(540, 960));
    EXPECT_EQ(taps, 1) << "the first touch of the list reaches the tap rules";
    // The 300 x 300 picture centred at (540, 960) covers x from 390 to 690 and y from 810 to 1110,
    // so (10, 10) misses it.
    tap(Vec2(10, 10));
    EXPECT_EQ(taps, 1);

    // One kind of listener at a time: going back to one-by-one drops the all-at-once one, so a
    // touch is not taken twice.
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    sprite->registerTouch();
    EXPECT_EQ(dispatcher->listenerCountFor(sprite), 1u);
    tap(Vec2(540, 960));
    EXPECT_EQ(taps, 2);
    sprite->registerMultiTouch();
    // Registering twice in a row must not add a second listener, or one tap would be counted
    // twice.
    sprite->registerMultiTouch();
    EXPECT_EQ(dispatcher->listenerCountFor(sprite), 1u);
    sprite->unregisterTouch();
    EXPECT_FALSE(sprite->isRegisteredTouch());
    EXPECT_EQ(dispatcher->listenerCountFor(sprite), 0u);
    tap(Vec2(540, 960));
    EXPECT_EQ(taps, 2);

    sprite->setAutomaticRotate(true);
    // The step from (540, 960) to (640, 960) points right, hence 90 degrees. The depth of 55 is
    // dropped and the sprite stays at z 0.
    sprite->setPosition3D(engine::Vec3(640, 960, 55));
    EXPECT_EQ(sprite->getPosition(), Vec2(640, 960));
    EXPECT_FLOAT_EQ(sprite->getPositionZ(), 0.0f);
    EXPECT_FLOAT_EQ(sprite->getRotation(), 90.0f) << "moved through the sprite's own setter";
    EXPECT_EQ(sprite->getWTexture2D().getTexture(), sprite->getTexture());
}

}  // namespace
}  // namespace testsupport
