// The root node with the real top bar over it: the sync indicator at the hand-over's batch, the
// web-page box across a trip to the background, and the bar around a help-mode level.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "dialogs/BoxWebContent.h"
#include "engine/app/Application.h"
#include "engine/director/Director.h"
#include "scenes/BaseScene.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "support/scenes/BootHarness.h"
#include "support/ui/NodeSearch.h"
#include "support/ui/NodeTouches.h"
#include "toolkit/WAudioControl.h"
#include "toolkit/WSprite.h"
#include "tools/fake-server/FakeGameServer.h"

namespace {

using fakeserver::RequestType;

TEST(RootHeadsUp, TheHandOversBatchBringsTheSyncIndicatorInUntilItsAnswer) {
    testsupport::BootHarness game;
    ASSERT_TRUE(game.boot());
    ASSERT_NE(game.server(), nullptr);
    // Set after the boot but before the hand-over's batch goes out, so that its answer is kept
    // back.
    game.server()->setHold(RequestType::Sending, true);
    // Frames without the harness's wait for replies: the held one would stall every frame.
    engine::Director* director = engine::Director::getInstance();
    // Steps the director at 60 frames a second of game time, so 30.0 means at most 1800 steps.
    // With a condition it tells whether that was met; with null it simply lets the time pass and
    // returns true.
    auto stepFor = [&](double seconds, const std::function<bool()>& until) {
        // A limit in real time as well, so slow frames cannot keep the test going far beyond a
        // minute.
        const auto wallEnd = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (until && until()) return true;
            if (std::chrono::steady_clock::now() >= wallEnd) return false;
            director->step(1.0f / 60);
            // Gives the threads that carry requests some real time, since the steps themselves run
            // faster than the clock.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, because the last step may have met the condition.
        return !until || until();
    };
    ASSERT_TRUE(stepFor(30.0, [&] {
        return game.server()->waitForHeld(RequestType::Sending, 1, std::chrono::milliseconds(0));
    }));
    WSprite* sync = TopLayer::getInstance()->getSyncIndicator();
    stepFor(0.35, nullptr);
    EXPECT_EQ(sync->getPositionX(), 100) << "in while the batch is out";
    stepFor(1.0, nullptr);
    EXPECT_EQ(sync->getPositionX(), 100) << "stays in until the answer";
    game.server()->setHold(RequestType::Sending, false);
    game.server()->release(RequestType::Sending);
    // The harness's own stepping can be used again now that no reply is held.
    EXPECT_TRUE(game.runUntil([&] { return sync->getPositionX() == -100; }, 2.0)) << "out at the answer";
}

TEST(RootHeadsUp, ABackgroundTripClosesTheWebPageOffALevelAndLeavesItOnALevel) {
    testsupport::BootSettings settings;
    settings.offline = true;
    testsupport::BootHarness game(settings);
    ASSERT_TRUE(game.boot());
    ASSERT_TRUE(game.runUntilScreen(SCENE_HOME));
    TopLayer* top = TopLayer::getInstance();
    // All cases share one boot. Each must end with the box gone, which the last check of the loop
    // ensures, so the next one opens it afresh.
    const struct {
        SceneType screen;
        bool stillOpen;
    } cases[] = {{SCENE_MAP, false}, {SCENE_LEVEL, true}, {SCENE_HOME, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        game.root()->changeScene(c.screen);
        ASSERT_TRUE(game.runUntilScreen(c.screen, 5.0));
        game.runFor(0.5);
        top->setVisibleBoxWebContent(true, false);
        // Lets the box finish sliding in before the app goes to the background.
        game.runFor(0.35);
        ASSERT_NE(top->boxWebContent, nullptr);
        ASSERT_TRUE(top->boxWebContent->isVisible());
        // No frame runs between the two calls; what the trip did to the box is seen in the half
        // second after it.
        engine::host::enterBackground();
        engine::host::enterForeground();
        game.runFor(0.5);
        if (c.stillOpen) {
            ASSERT_NE(top->boxWebContent, nullptr);
            EXPECT_TRUE(top->boxWebContent->isVisible());
            // On a level the box survives the trip, so it is closed by hand to leave the next case
            // a clean start.
            top->setVisibleBoxWebContent(false, true);
            game.runFor(0.5);
        }
        EXPECT_EQ(top->boxWebContent, nullptr) << "given back at the end of its slide-out";
    }
}

TEST(RootHeadsUp, AHelpLevelHidesTheBarAndItsPauseButtonBringsTheBarAndTheHomeMusicBack) {
    testsupport::BootSettings settings;
    settings.offline = true;
    testsupport::BootHarness game(settings);
    ASSERT_TRUE(game.boot());
    ASSERT_TRUE(game.runUntilScreen(SCENE_HOME));
    TopLayer* top = TopLayer::getInstance();
    WSprite* bar = top->getTopBar();
    // The bar is brought in first, so that its absence during the level is a real change.
    top->setVisibleShowHealth(true, 0);
    game.runFor(0.4);
    ASSERT_TRUE(bar->isVisible());

    // Pushed, not changed to: the level sits in the root's overlay, which is where its pause
    // button is looked for below.
    game.root()->pushScene(SCENE_LEVEL);
    game.runFor(1.0);
    EXPECT_FALSE(bar->isVisible()) << "a help level covers the whole screen";
    EXPECT_EQ(bar->getTag(), TopLayer::BAR_HIDDEN);
    ASSERT_EQ(WAudioControl::getInstance()->getCurrentTrack().name, "snd_bg_game.mp3");
    WSprite* pause = testsupport::findByImage(game.root()->getOverlay(), "ig_button_home.png");
    ASSERT_NE(pause, nullptr);

    // Its anchor lies outside its picture: the tap goes to the picture's centre.
    const engine::Vec2 anchor(pause->getAnchorPoint().x * pause->getContentSize().width,
                              pause->getAnchorPoint().y * pause->getContentSize().height);
    // The offset is counted from the anchor. For a picture of 100 by 100 with its anchor at (2,
    // 0.5), that is (50, 50) - (200, 50) = (-150, 0).
    testsupport::tapNode(pause, engine::Vec2(pause->getContentSize().width / 2, pause->getContentSize().height / 2) - anchor);
    // One frame is enough for the overlay to empty and the music to change; the bar needs the
    // longer run below to slide back.
    game.frame();
    EXPECT_TRUE(game.root()->getOverlay()->getChildren().empty()) << "the help level's own button took it down";
    EXPECT_EQ(WAudioControl::getInstance()->getCurrentTrack().name, "snd_bg_home.mp3")
        << "the home music takes over from the level's";
    game.runFor(1.0);
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->getTag(), TopLayer::BAR_SHOWN);
    // The bar's top edge meets the top of the screen: a bar 200 high on a screen of 1920 rests at
    // 1820.
    EXPECT_NEAR(bar->getPositionY(), size.height - bar->getContentSize().height / 2, 0.5f);
}

}  // namespace
