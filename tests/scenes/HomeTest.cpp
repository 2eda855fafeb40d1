/*
 * Checks the home screen's layout, volume buttons, play and login buttons, intro and press
 * handling. Apart from the wall height table, the tests boot a game through BootHarness, run it
 * until home is the current screen, act on it with taps, host callbacks or a scene change, and let
 * frame time pass before they look at nodes, stored settings or the audio log. Most boot offline,
 * where the board is already at rest; one uses the default settings to watch the intro. Settings
 * are filled in before the harness is built from them.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioLog.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/ColorLayer.h"
#include "scenes/BaseScene.h"
#include "scenes/HomeScene.h"
#include "state/GameHostStandIn.h"
#include "state/SettingController.h"
#include "state/StoredSettings.h"
#include "support/scenes/BootHarness.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WSprite.h"
#include "state/DatabaseController.h"
#include "support/engine/TouchDriver.h"
#include "support/ui/NodeTouches.h"

namespace {

TEST(HomeLayout, WallHeightFollowsTheVisibleHeight) {
    // The wall rises more slowly than the screen grows: from 1920 to 2340 the height gains 420
    // units but the wall only 100.
    const struct {
        float height;
        float wall;
    } cases[] = {{1300, 1214.5f}, {1600, 1285.86f}, {1920, 1375.06f}, {2340, 1475.06f}};
    for (const auto& c : cases) EXPECT_NEAR(HomeScene::wallY(1080, c.height), c.wall, 0.01) << c.height;
}

struct VolumeCase {
    const char* button;       // image the button shows at start
    float stored;             // stored volume before the launch
    float after;              // stored volume after one tap
    const char* frameAfter;   // image after the tap
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// VolumeCase; without it a failing case would be printed as raw bytes.
void PrintTo(const VolumeCase& c, std::ostream* out) { *out << c.button << " at " << c.stored; }

class HomeVolumeButtons : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(HomeVolumeButtons, ATapTogglesTheStoredVolumeAndTheClickFollowsTheChange) {
    const VolumeCase c = GetParam();
    // The image name picks the setting under test: "btn_home_sound_on.png" contains "sound" and
    // selects the sound key, while the music images fall through to the background key.
    const bool sound = std::string(c.button).find("sound") != std::string::npos;
    testsupport::BootSettings settings;
    settings.offline = true;
    // The volume is stored before the launch so that the game starts with it and the button shows
    // the matching image; the lambda may capture locals by reference because they outlive the
    // boot.
    settings.beforeLaunch = [&](const std::string&) {
        stored::setFloat(sound ? "KEY_SOUND_VL" : "KEY_BACKGROUND_VL", c.stored);
    };
    testsupport::BootHarness game(settings);
    ASSERT_TRUE(game.boot());
    ASSERT_TRUE(game.runUntilScreen(SCENE_HOME));
    // Drops whatever played during boot, so that the single click expected below can only come
    // from the tap.
    engine::audio::AudioLog::getInstance()->clear();
    ASSERT_TRUE(game.tapImage(c.button)) << c.button;
    game.frame();
    SettingController* settingsNow = SettingController::getInstance();
    EXPECT_FLOAT_EQ(sound ? settingsNow->getVolumeSound() : settingsNow->getVolumeBackground(), c.after);
    // The fallback of -1 lies outside the expected volumes, so a key that was never written fails
    // here instead of passing as 0.
    EXPECT_FLOAT_EQ(stored::getFloat(sound ? "KEY_SOUND_VL" : "KEY_BACKGROUND_VL", -1), c.after);
    EXPECT_NE(desktop::findVisibleSpriteByImage(game.screen(), c.frameAfter), nullptr) << c.frameAfter;
    const auto clicks = engine::audio::AudioLog::getInstance()->withOperation("playEffect");
    // Fatal, because the lines below index the first entry. Turning the sound off must still log
    // one click, at volume 0.
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].name, "snd_button_click.mp3");
    if (sound) {
        EXPECT_FLOAT_EQ(clicks[0].volume, c.after) << "the click plays after the change";
    }
}

// A stored 0.5 already shows the off image, and a tap then raises it to 1.0 rather than dropping
// it to 0. Each button is therefore covered in both directions.
INSTANTIATE_TEST_SUITE_P(
    Volumes, HomeVolumeButtons,
    ::testing::Values(VolumeCase{"btn_home_sound_on.png", 1.0f, 0.0f, "btn_home_sound_off.png"},
                      VolumeCase{"btn_home_sound_off.png", 0.5f, 1.0f, "btn_home_sound_on.png"},
                      VolumeCase{"btn_home_music_on.png", 1.0f, 0.0f, "btn_home_music_off.png"},
                      VolumeCase{"btn_home_music_off.png", 0.5f, 1.0f, "btn_home_music_on.png"}));

TEST(HomePlay, GoesToTheMapBehindTheCurtainWithInputOffMeanwhile) {
    testsupport::BootSettings settings;
    settings.offline = true;
    testsupport::BootHarness game(settings);
    ASSERT_TRUE(game.boot());
    ASSERT_TRUE(game.runUntilScreen(SCENE_HOME));
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    ASSERT_TRUE(game.tapImage("btn_play_home.png"));
    // Read before any further frame runs, so the tap itself must have switched input off.
    EXPECT_FALSE(dispatcher->isEnabled()) << "input off as soon as the change starts";
    // At 0.6 s the map is already the current screen but input is still blocked; at 1.1 s in total
    // the curtain must be clear and input back.
    game.runFor(0.6);
    EXPECT_EQ(game.screen()->getTag(), SCENE_MAP);
    EXPECT_FALSE(dispatcher->isEnabled()) << "still off while the curtain fades out";
    game.runFor(0.5);
    EXPECT_TRUE(dispatcher->isEnabled());
    EXPECT_EQ(game.root()->getCurtain()->getOpacity(), 0);
}

TEST(HomeLogin, TheLoginButtonAsksTheHostAndFollowsTheResult) {
    testsupport::BootSettings settings;
    settings.offline = true;
    testsupport::BootHarness game(settings);
    ASSERT_TRUE(game.boot());
    ASSERT_TRUE(game.runUntilScreen(SCENE_HOME));
    // Kept across the callbacks below, which is fine as long as home stays the current screen; a
    // scene change would make it stale.
    auto* home = static_cast<HomeScene*>(game.screen());
    ASSERT_TRUE(game.tapImage("btn_home_facebook.png"));
    game.frame();
    bool asked = false;
    // The host may have received other calls since boot, so the whole list is searched rather than
    // just its last entry.
    for (const auto& call : game.host().host().calls()) asked = asked || call.method == "loginFacebook";
    EXPECT_TRUE(asked);

    game.host().callback(0, "fb_1");
    game.runFor(0.3);
    EXPECT_EQ(home->getLoginButton()->getOpacity(), 0);

    // A logout result shows the button again even when it was hidden.
    home->getLoginButton()->setVisible(false);
    game.host().callback(0, "");
    game.runFor(0.3);
    EXPECT_TRUE(home->getLoginButton()->isVisible());
    EXPECT_EQ(home->getLoginButton()->getOpacity(), 255);
}

TEST(HomeIntro, OnlineTheBoardAndLettersDropInAfterTheHandOver) {
    testsupport::BootHarness game;
    ASSERT_TRUE(game.boot());
    // Loading gets up to 20 s, but once it has ended home must appear within one more second.
    ASSERT_TRUE(game.runUntil([] { return !DatabaseController::getInstance()->getLoading(); }, 20.0));
    ASSERT_TRUE(game.runUntil([&] { return game.screen() != nullptr && game.screen()->getTag() == SCENE_HOME; }, 1.0));
    auto* home = static_cast<HomeScene*>(game.screen());
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 wallPlace(visible.width / 2, HomeScene::wallY(visible.width, visible.height));
    // The intro starts 0.5 s after the hand-over, on the same frame as the swap.
    ASSERT_TRUE(game.runUntil([&] { return home->getWall()->runningActionCount() > 0; }, 1.0));
    EXPECT_NEAR(home->getWall()->getPositionY(), wallPlace.y + visible.height, 1.0) << "starts a screen higher";
    EXPECT_EQ(home->getLetter(0)->getOpacity(), 0);
    EXPECT_EQ(home->getVine()->getOpacity(), 0);
    // Taken while the vine is still waiting, so the exact comparison below catches even a small
    // early move.
    const engine::Vec2 vineStart = home->getVine()->getPosition();
    // Stops at 1.65 s, just 0.05 s before the 0.5 s delay and the vine's 1.2 s wait add up to 1.7
    // s. The next second takes it to 2.65 s, by when every piece must have landed.
    game.runFor(0.5 + 1.2 - 0.05);
    EXPECT_EQ(home->getVine()->getPosition(), vineStart) << "the vine waits 1.2 s after the delay";
    game.runFor(1.0);
    EXPECT_NEAR(home->getWall()->getPositionY(), wallPlace.y, 0.01);
    // Resting places in the order of getLetter(). The loop runs to LETTER_COUNT, so this table
    // needs an entry for each letter or it would be read past its end.
    const engine::Vec2 letterPlaces[] = {{664.91f, 204.41f}, {543.61f, 189.25f}, {439.16f, 241.47f},
                                         {287.53f, 236.42f}, {186.45f, 190.93f}, {535.19f, 300.81f}};
    for (int i = 0; i < HomeScene::LETTER_COUNT; ++i) {
        EXPECT_NEAR(home->getLetter(i)->getPositionX(), letterPlaces[i].x, 0.01) << i;
        EXPECT_NEAR(home->getLetter(i)->getPositionY(), letterPlaces[i].y, 0.01) << i;
        EXPECT_EQ(home->getLetter(i)->getOpacity(), 255) << i;
    }
    EXPECT_NEAR(home->getTitle()->getPositionY(), 51.67f, 0.01);
    EXPECT_EQ(home->getTitle()->getOpacity(), 255);
    EXPECT_NEAR(home->getVine()->getPositionY(), 184.2f, 0.01);
    EXPECT_EQ(home->getVine()->getOpacity(), 255);
}

TEST(HomeIntro, OfflineTheBoardStandsInPlace) {
    testsupport::BootSettings settings;
    settings.offline = true;
    testsupport::BootHarness game(settings);
    ASSERT_TRUE(game.boot());
    ASSERT_TRUE(game.runUntilScreen(SCENE_HOME));
    game.runFor(1.0);
    auto* home = static_cast<HomeScene*>(game.screen());
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // No running action shows that the board is at rest, not merely passing through its final
    // height.
    EXPECT_EQ(home->getWall()->runningActionCount(), 0u);
    EXPECT_NEAR(home->getWall()->getPositionY(), HomeScene::wallY(visible.width, visible.height), 0.01);
    EXPECT_EQ(home->getLetter(0)->getOpacity(), 255);
}

TEST(HomeButtons, AButtonHeldWhenAChangeStartsIsReleasedToItsNormalScale) {
    testsupport::BootSettings settings;
    settings.offline = true;
    testsupport::BootHarness game(settings);
    ASSERT_TRUE(game.boot());
    ASSERT_TRUE(game.runUntilScreen(SCENE_HOME));
    WSprite* sound = desktop::findVisibleSpriteByImage(game.screen(), "btn_home_sound_on.png");
    ASSERT_NE(sound, nullptr);
    auto* button = static_cast<WButtonSprite*>(sound);
    testsupport::TouchDriver touches;
    touches.begin(3, testsupport::worldPointOf(button));
    game.runFor(0.3);
    // Proves that the press took hold; otherwise the scale check after the change would also pass
    // for a button that was never touched.
    ASSERT_LT(button->getScale(), button->getBaseScale()) << "pressed: shrunk";
    // Changing from home to home is enough to start the transition that cancels the held touch.
    game.root()->changeScene(SCENE_HOME);
    game.runFor(0.3);  // before the swap gives the button back
    EXPECT_FLOAT_EQ(button->getScale(), button->getBaseScale());
    touches.end(3, testsupport::worldPointOf(button));
    // A completed tap would have turned the stored 1.0 into 0. The fallback of 1.0 covers a key
    // that has not been written yet.
    EXPECT_FLOAT_EQ(stored::getFloat("KEY_SOUND_VL", 1.0f), 1.0f) << "a cancelled press is no tap";
}

}  // namespace
