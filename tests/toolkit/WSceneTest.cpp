// The scene base's own members: the back key, the accelerometer, the all-at-once touch
// listener, giving its pooled children back and the sound shortcuts.
#include <gtest/gtest.h>

#include <vector>

#include "AudioFixture.h"
#include "ToolkitNodeFixture.h"
#include "engine/input/DeviceEvents.h"
#include "engine/input/Touch.h"
#include "toolkit/WAudioControl.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WScene.h"
#include "toolkit/WSprite.h"

using engine::Vec2;

namespace testsupport {
namespace {

class SceneInputTest : public ToolkitNodeFixture {
protected:
    WPoolManager* pools() { return WPoolManager::getInstance(); }
};

class ProbeScene : public WScene {
public:
    // Two-step creation: init runs on the bare object, then autorelease gives up the creator's
    // reference. A caller has to add the scene to a parent if it is to outlive the autorelease
    // pool.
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

TEST_F(SceneInputTest, SceneKeysAccelerationAndMultiTouch) {
    ProbeScene* screen = ProbeScene::make();
    scene()->addChild(screen);
    engine::DeviceEvents* events = engine::DeviceEvents::getInstance();
    // Sent before registerKeyback, so it must not be counted; a scene doesn't listen for the key
    // by default.
    events->dispatchKey(engine::KeyCode::KEY_BACK, false);
    EXPECT_EQ(screen->backs, 0);
    screen->registerKeyback();
    // A full press and release of the back key has to count once, not twice, and the menu key not
    // at all. That leaves backs at 1 after three dispatches.
    events->dispatchKey(engine::KeyCode::KEY_BACK, true);
    events->dispatchKey(engine::KeyCode::KEY_BACK, false);
    events->dispatchKey(engine::KeyCode::KEY_MENU, false);
    EXPECT_EQ(screen->backs, 1);

    engine::Acceleration a;
    // 0.25 has an exact binary form, so the vector comparison below can use plain equality.
    a.x = 0.25;
    EXPECT_FALSE(events->isAccelerometerEnabled());
    // Registering also switches the device's accelerometer on, which the checks on both sides of
    // this call show.
    screen->registerAcceleration();
    EXPECT_TRUE(events->isAccelerometerEnabled());
    events->dispatchAcceleration(a);
    EXPECT_EQ(screen->xs, (std::vector<double>{0.25}));

    std::vector<Vec2> began;
    screen->funcOnTouchesBegan = [&](std::vector<engine::Touch*> touches, engine::Event*) {
        began.push_back(touches.at(0)->getLocation());
    };
    // The one-by-one registration comes first, so registerMultiTouch is tried on a scene that
    // already has a touch listener. The tap must still arrive once in the all-at-once callback.
    screen->registerTouch(true);
    screen->registerMultiTouch();
    tap(Vec2(100, 200));
    ASSERT_EQ(began.size(), 1u);
    EXPECT_EQ(began[0], Vec2(100, 200));

    screen->addChild(WSprite::create(kSmall));
    // Takes the children off the scene and hands the pooled sprite back, so the pool count rises
    // to 1. The scene itself stays in use.
    screen->clearObject();
    EXPECT_EQ(screen->getChildrenCount(), 0u);
    EXPECT_EQ(pools()->getPoolSize(WPoolManager::SPRITE), 1);
}

}  // namespace
}  // namespace testsupport

namespace {

using SceneSoundTest = testsupport::AudioFixture;

TEST_F(SceneSoundTest, ShortcutsReachTheFacade) {
    // No autorelease here: the test keeps the reference that new gave it and must end with
    // release.
    WScene* screen = new WScene();
    screen->init();
    screen->playEffect("snd_click.mp3");
    screen->playBackground("bg1.mp3");
    // The log is filtered by operation name, so effects and music are counted apart even though
    // both calls ran on the same scene.
    const auto effects = engine::audio::AudioLog::getInstance()->withOperation("playEffect");
    const auto music = engine::audio::AudioLog::getInstance()->withOperation("playMusic");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_FALSE(effects[0].loop);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_TRUE(music[0].loop);
    // An effect played once must leave no entry in the list of looping effects; music loops
    // without being listed there.
    EXPECT_TRUE(WAudioControl::getInstance()->getLoopingEffects().empty());
    screen->release();
}

}  // namespace
