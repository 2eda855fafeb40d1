// Extra members of the pools, the pooled sprite and the scene base, and the pool-returning and
// sprite-moving timed actions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AudioFixture.h"
#include "ToolkitNodeFixture.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/input/DeviceEvents.h"
#include "engine/input/EventDispatcher.h"
#include "toolkit/CustomActions.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WScene.h"
#include "toolkit/WSkeleton.h"
#include "toolkit/WSprite.h"

using engine::Vec2;

namespace toolkit_test {
namespace {

class PooledExtrasTest : public ToolkitNodeFixture {
protected:
    // The device event singleton outlives a test, so listeners and the accelerometer state are
    // reset on both sides. The reset follows the base set-up here and precedes the base tear-down
    // below, while the engine fixture is still in place.
    void SetUp() override {
        ToolkitNodeFixture::SetUp();
        engine::DeviceEvents::getInstance()->resetForTests();
    }
    void TearDown() override {
        engine::DeviceEvents::getInstance()->resetForTests();
        ToolkitNodeFixture::TearDown();
    }
    WPoolManager* pools() { return WPoolManager::getInstance(); }
};

TEST_F(PooledExtrasTest, DebugTextAndExitOfNamedAndUnnamedNodes) {
    pools()->preload(WPoolManager::SPRITE, 3);
    pools()->preload(WPoolManager::BUTTON, 2);
    pools()->preload(WPoolManager::LABEL, 1);
    EXPECT_EQ(pools()->getDebug(), "s: 3, b: 2, eff: 0, cell: 0, fruit: 0, progress: 0, wlabel: 1");

    // Creating the sprite takes one of the three parked ones, leaving 2, and the exit puts it
    // back, which is why the pool size reads 3 again. Parking also clears the node's name.
    WSprite* named = WSprite::create(kSmall);
    scene()->addChild(named);
    pools()->privateExitObject(named);
    EXPECT_TRUE(pools()->isParked(named));
    EXPECT_EQ(named->getName(), "");
    EXPECT_EQ(pools()->getPoolSize(WPoolManager::SPRITE), 3);

    // A node that belongs to no pool takes the other branch: it stops running but is neither
    // parked nor detached from its parent.
    engine::Node* plain = engine::Node::create();
    scene()->addChild(plain);
    ASSERT_TRUE(plain->isRunning());
    pools()->privateExitObject(plain);
    EXPECT_FALSE(plain->isRunning()) << "the base exit ran";
    EXPECT_EQ(plain->getParent(), scene());
}

TEST_F(PooledExtrasTest, RemoveObjectOnceUntilHandedOutAgain) {
    WSprite* sprite = WSprite::create(kSmall);
    scene()->addChild(sprite);
    std::vector<std::size_t> hooks;
    // The hook captures a local vector by reference and the pool manager is a singleton, so the
    // hook must be cleared before this test returns.
    pools()->funcOnCleanObject = [&](const engine::RefVector<engine::Node>& nodes) { hooks.push_back(nodes.size()); };
    sprite->removeObject();
    // The second call must be ignored. Parking the same sprite twice would let two later create
    // calls receive one object.
    sprite->removeObject();
    EXPECT_EQ(hooks.size(), 1u);
    EXPECT_EQ(pools()->getPoolSize(WPoolManager::SPRITE), 1);
    // Getting the same pointer back proves reuse. Handing it out also re-arms removal, so the next
    // removeObject reaches the hook a second time.
    WSprite* again = WSprite::create(kSmall);
    ASSERT_EQ(again, sprite);
    scene()->addChild(again);
    again->removeObject();
    EXPECT_EQ(hooks.size(), 2u);
    pools()->funcOnCleanObject = nullptr;

    WSprite* panel = WSprite::create("");
    scene()->addChild(panel);
    panel->addChild(WButtonSprite::create(kNormal, ""));
    panel->addChild(engine::Node::create());
    // Clears the children but keeps the panel itself in the scene. The button goes back to its
    // pool, while the plain node, having no pool, is just removed.
    panel->clearObject();
    EXPECT_EQ(panel->getChildrenCount(), 0u);
    EXPECT_EQ(pools()->getPoolSize(WPoolManager::BUTTON), 1);
    EXPECT_EQ(panel->getParent(), scene());
}

TEST_F(PooledExtrasTest, SpriteMultiTouchPositionAndTexture) {
    WSprite* sprite = WSprite::create(kBig);
    scene()->addChild(sprite);
    sprite->setPosition(Vec2(540, 960));
    int taps = 0;
    sprite->setOnTouchFunc([&] { ++taps; });
    // The all-at-once listener passes on the first touch of the list, so the usual tap rules,
    // including the hit test on the sprite's area, still apply. The tap at (10, 10) misses and
    // leaves the count at 1.
    sprite->registerMultiTouch();
    EXPECT_TRUE(sprite->isRegisteredTouch());
    EXPECT_EQ(engine::Director::getInstance()->getEventDispatcher()->listenerCountFor(sprite), 1u);
    tap(Vec2(540, 960));
    EXPECT_EQ(taps, 1) << "the first touch of the list reaches the tap rules";
    tap(Vec2(10, 10));
    EXPECT_EQ(taps, 1);

    // One kind of listener at a time: going back to one-by-one drops the all-at-once one, so a
    // touch is not taken twice.
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    sprite->registerTouch();
    EXPECT_EQ(dispatcher->listenerCountFor(sprite), 1u);
    tap(Vec2(540, 960));
    EXPECT_EQ(taps, 2);
    // Registering twice in a row must not add a second listener, or one tap would be counted
    // twice.
    sprite->registerMultiTouch();
    sprite->registerMultiTouch();
    EXPECT_EQ(dispatcher->listenerCountFor(sprite), 1u);
    sprite->unregisterTouch();
    EXPECT_FALSE(sprite->isRegisteredTouch());
    EXPECT_EQ(dispatcher->listenerCountFor(sprite), 0u);
    tap(Vec2(540, 960));
    EXPECT_EQ(taps, 2);

    // Rotation follows the direction of movement. Going from (540, 960) to (640, 960) is a step
    // along +X, which gives 90 degrees. The Z value of 55 is dropped and reads back as 0.
    sprite->setAutomaticRotate(true);
    sprite->setPosition3D(engine::Vec3(640, 960, 55));
    EXPECT_EQ(sprite->getPosition(), Vec2(640, 960));
    EXPECT_FLOAT_EQ(sprite->getPositionZ(), 0.0f);
    EXPECT_FLOAT_EQ(sprite->getRotation(), 90.0f) << "moved through the sprite's own setter";
    EXPECT_EQ(sprite->getWTexture2D().getTexture(), sprite->getTexture());
}

// Counts back keys and stores the X value of acceleration events, so the tests can see which
// device events reach the scene's virtual handlers.
class ProbeScene : public WScene {
public:
    // Runs init before autorelease and hands back an object the caller doesn't own. It must be
    // added to a parent or retained before the autorelease pool is next drained.
    static ProbeScene* make() {
        auto* s = new ProbeScene();
        s->init();
        s->autorelease();
        return s;
    }
    void onKeyBack() override { ++backs; }
    void onAcceleration(engine::Acceleration* a, engine::Event*) override { xs.push_back(a->x); }
    int backs = 0;
    std::vector<double> xs;
};

TEST_F(PooledExtrasTest, SceneKeysAccelerationAndMultiTouch) {
    ProbeScene* screen = ProbeScene::make();
    scene()->addChild(screen);
    engine::DeviceEvents* events = engine::DeviceEvents::getInstance();
    // Sent before registration, so it must not count. After registering, the press (true) and the
    // menu key are ignored too, and the release of the back key alone brings the count to 1.
    events->dispatchKey(engine::KeyCode::KEY_BACK, false);
    EXPECT_EQ(screen->backs, 0);
    screen->registerKeyback();
    events->dispatchKey(engine::KeyCode::KEY_BACK, true);
    events->dispatchKey(engine::KeyCode::KEY_BACK, false);
    events->dispatchKey(engine::KeyCode::KEY_MENU, false);
    EXPECT_EQ(screen->backs, 1);

    engine::Acceleration a;
    a.x = 0.25;
    EXPECT_FALSE(events->isAccelerometerEnabled());
    // Registering the scene also switches the accelerometer on, which is why the flag is checked
    // just before and just after.
    screen->registerAcceleration();
    EXPECT_TRUE(events->isAccelerometerEnabled());
    events->dispatchAcceleration(a);
    EXPECT_EQ(screen->xs, (std::vector<double>{0.25}));

    std::vector<Vec2> began;
    screen->funcOnTouchesBegan = [&](std::vector<engine::Touch*> touches, engine::Event*) {
        began.push_back(touches.at(0)->getLocation());
    };
    screen->registerTouch(true);
    // Follows a one-by-one registration on the same scene. A single tap must still produce one
    // began call, at the tapped location.
    screen->registerMultiTouch();
    tap(Vec2(100, 200));
    ASSERT_EQ(began.size(), 1u);
    EXPECT_EQ(began[0], Vec2(100, 200));

    screen->addChild(WSprite::create(kSmall));
    // Empties the scene through the pools: the sprite ends up parked, not destroyed, so the sprite
    // pool holds 1.
    screen->clearObject();
    EXPECT_EQ(screen->getChildrenCount(), 0u);
    EXPECT_EQ(pools()->getPoolSize(WPoolManager::SPRITE), 1);
}

TEST_F(PooledExtrasTest, SequenceEndingInCleanUpReturnsItsNodeOnce) {
    WSprite* sprite = WSprite::create(kSmall);
    scene()->addChild(sprite);
    int hooks = 0;
    pools()->funcOnCleanObject = [&](const engine::RefVector<engine::Node>&) { ++hooks; };
    // The reference keeps the action alive after the sequence has been stopped and released, so
    // the direct update call further down works on a valid object.
    engine::RefPtr<AutoCleanObject> clean(AutoCleanObject::create());
    // The clean-up sits between two delays, so the sequence still has work left when the node is
    // parked. The reset has to stop it, or the remaining action would go on running on a parked
    // sprite.
    sprite->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), clean.get(), engine::DelayTime::create(0.1f)));
    frames(20);
    EXPECT_EQ(hooks, 1);
    EXPECT_TRUE(pools()->isParked(sprite));
    EXPECT_EQ(sprite->runningActionCount(), 0u) << "the reset stopped the sequence";
    clean->update(1.0f);  // a stray second run does nothing
    EXPECT_EQ(hooks, 1);
    pools()->funcOnCleanObject = nullptr;

    // Held by a reference because the action detaches the node from the scene. Without it the node
    // could be destroyed before getParent is checked.
    engine::RefPtr<engine::Node> other(engine::Node::create());
    scene()->addChild(other.get());
    // Runs a clone, so this also checks that a copied clean-up action does the same work as a
    // created one.
    other->runAction(AutoCleanObject::create()->clone());
    frames(2);
    EXPECT_EQ(other->getParent(), nullptr) << "an unpooled node is removed";
}

TEST_F(PooledExtrasTest, ASkeletonGivenToThePoolsIsRemovedNotParked) {
    // The test's own reference keeps the skeleton readable after its removal and makes the final
    // count predictable: 1 once the autorelease pool has been drained.
    engine::RefPtr<wcustom::WSkeleton> skeleton(wcustom::WSkeleton::createWithFile("none.json", "none.atlas", 1.0f));
    WSprite* holder = WSprite::create("");
    scene()->addChild(holder);
    holder->addChild(skeleton.get());
    // Skeletons have no pool to return to, so the clean-up detaches them from the holder and
    // leaves the rest to reference counting.
    pools()->privateCleanObject(skeleton.get());
    EXPECT_EQ(skeleton->getParent(), nullptr);
    EXPECT_FALSE(pools()->isParked(skeleton.get()));
    frames(1);  // the autorelease pool lets go of it
    EXPECT_EQ(skeleton->referenceCount(), 1u) << "only this test holds it now";
}

// Movement by an action must turn the sprite just as a direct setPosition does.
TEST_F(PooledExtrasTest, MoveTurnsAnAutoRotatingSprite) {
    WSprite* sprite = WSprite::create(kSmall);
    scene()->addChild(sprite);
    sprite->setPosition(Vec2(100, 100));
    sprite->setAutomaticRotate(true);
    sprite->runAction(MoveByCustom::create(0.5f, Vec2(0, -300), nullptr));
    frames(5);
    // Straight down can be expressed as 180 or -180, so the sign is dropped. The check falls in
    // mid-move, and the later frames finish it at (100, 100 - 300) = (100, -200).
    EXPECT_FLOAT_EQ(std::fabs(sprite->getRotation()), 180.0f);
    frames(40);
    EXPECT_EQ(sprite->getPosition(), Vec2(100, -200));
}

}  // namespace
}  // namespace toolkit_test

namespace {

using SceneSoundTest = toolkittest::AudioFixture;

// An effect is played once while background music loops, and the one-shot effect must not be
// listed among the looping ones.
TEST_F(SceneSoundTest, ShortcutsReachTheFacade) {
    WScene* screen = new WScene();
    screen->init();
    screen->playEffect("snd_click.mp3");
    screen->playBackground("bg1.mp3");
    const auto effects = engine::audio::AudioLog::getInstance()->withOperation("playEffect");
    const auto music = engine::audio::AudioLog::getInstance()->withOperation("playMusic");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_FALSE(effects[0].loop);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_TRUE(music[0].loop);
    EXPECT_TRUE(WAudioControl::getInstance()->getLoopingEffects().empty());
    // Balances the new above. This scene was neither added to a parent nor autoreleased, so the
    // test holds the one reference.
    screen->release();
}

}  // namespace
