/*
 * Drives the root node of a booted game and checks what it does to screens, pools, stored settings
 * and server requests. Apart from the frame-rate test, each test boots its own BootHarness, waits
 * for a known state, calls the root or the host, and then steps time to check results at exact
 * moments. The root swaps screens behind a curtain, while a pushed help level lies in an overlay
 * above the running screen. DatabaseController, WPoolManager and the stored settings are shared,
 * so tests read them before acting and compare afterwards.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.h"

#include "engine/director/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "gameplay/GameScene.h"
#include "scenes/BaseScene.h"
#include "dialogs/BoxSettingSlide.h"
#include "scenes/MapScene.h"
#include "scenes/WDirector.h"
#include "state/DatabaseController.h"
#include "state/GameHostStandIn.h"
#include "state/StoredSettings.h"
#include "state/WHelper.h"
#include "support/scenes/BootHarness.h"
#include "toolkit/WPoolManager.h"
#include "tools/fake-server/FakeGameServer.h"

namespace {

// Pooled sprites handed out under `node` (a handed-out node carries its pool's name).
int pooledSprites(const engine::Node* node) {
    // The node itself counts as well as its whole subtree, so a pooled sprite with two pooled
    // children gives 3. The node must not be null, which is why callers check optional nodes
    // first.
    int n = node->getName() == WPoolManager::SPRITE ? 1 : 0;
    for (const engine::Node* child : node->getChildren()) n += pooledSprites(child);
    return n;
}

// Without a server the answer is 0, the same as for a server that got no such request. A test that
// depends on the difference has to assert server() first.
size_t requestsOf(testsupport::BootHarness& game, fakeserver::RequestType type) {
    return game.server() != nullptr ? game.server()->requests(type).size() : 0;
}

TEST(RootCurtain, OneChangeSwapsAtHalfASecondAndGivesTheOldScreenBack) {
    testsupport::BootSettings settings;
    settings.offline = true;
    testsupport::BootHarness game(settings);
    ASSERT_TRUE(game.boot());
    ASSERT_TRUE(game.runUntilScreen(SCENE_HOME));
    engine::Node* home = game.screen();
    // Both counts are taken while the home screen is still up, because after the swap its sprites
    // belong to the pool again.
    const int homeSprites = pooledSprites(home);
    std::vector<int> before = testsupport::idlePoolSizes();
    size_t hooked = 0;
    // The wrapper calls the earlier hook too, so whatever that does with cleaned nodes still
    // happens during the test.
    auto previous = WPoolManager::getInstance()->funcOnCleanObject;
    WPoolManager::getInstance()->funcOnCleanObject = [&](const engine::RefVector<engine::Node>& nodes) {
        hooked += nodes.size();
        previous(nodes);
    };
    game.root()->changeScene(SCENE_MAP);
    // The two runs bracket the swap: nothing may have changed at 0.45 s, and the map must be there
    // at 0.55 s.
    game.runFor(0.45);
    EXPECT_EQ(game.screen(), home) << "no swap before the curtain is closed";
    game.runFor(0.1);
    EXPECT_EQ(game.screen()->getTag(), SCENE_MAP);
    EXPECT_GT(hooked, 0u) << "the cleaned-nodes hook saw the home screen's nodes";
    // What the home screen held is idle again, less what the map took out (its side panel stands
    // on the top bar).
    auto* map = dynamic_cast<MapScene*>(game.screen());
    EXPECT_NE(map, nullptr);
    const int mapSprites =
        map == nullptr ? 0 : pooledSprites(map) + (map->getSidePanel() ? pooledSprites(map->getSidePanel()) : 0);
    // Sprites are conserved across the swap. With 250 idle and 50 on the home screen before, and
    // 30 now on the map, at least 270 must be idle. The comparison is not an equality, so a pool
    // that has grown still passes.
    EXPECT_GE(testsupport::idlePoolSizes()[0] + mapSprites, before[0] + homeSprites)
        << "the home sprites are back in their pool";
    // The lambda refers to locals of this test, so it must not outlive it. The checks between
    // installing and restoring are EXPECT, since a failing ASSERT would return with the lambda
    // still in place.
    WPoolManager::getInstance()->funcOnCleanObject = previous;
}

TEST(RootCurtain, TheLastOfTwoQuickChangesWinsWithOneSwap) {
    testsupport::BootSettings settings;
    settings.offline = true;
    testsupport::BootHarness game(settings);
    ASSERT_TRUE(game.boot());
    ASSERT_TRUE(game.runUntilScreen(SCENE_HOME));
    game.root()->changeScene(SCENE_MAP);
    // This is less than the half second to the swap, so the second request arrives while the first
    // is still pending.
    game.runFor(0.3);
    game.root()->changeScene(SCENE_HOME);
    // Through the whole curtain, frame by frame: the map never becomes the screen.
    bool mapShown = false;
    // At 60 frames a second this is 1.5 s, well past the time of either swap. Looking after each
    // frame catches a map that is shown only briefly.
    for (int frame = 0; frame < 90; ++frame) {
        game.frame();
        mapShown = mapShown || (game.screen() != nullptr && game.screen()->getTag() == SCENE_MAP);
    }
    // Home was also the screen at the start, so reaching it proves little alone; mapShown is what
    // tells one swap from two.
    ASSERT_TRUE(game.runUntilScreen(SCENE_HOME, 3.0));
    EXPECT_FALSE(mapShown) << "the first swap never happened";
}

TEST(RootCurtain, EachLevelEntrySpendsALifeAndBuildsAFreshLevel) {
    testsupport::BootSettings settings;
    settings.offline = true;
    testsupport::BootHarness game(settings);
    ASSERT_TRUE(game.boot());
    ASSERT_TRUE(game.runUntilScreen(SCENE_HOME));
    DatabaseController* state = DatabaseController::getInstance();
    // The result is dropped. The same call precedes the second reading of the lives, so both
    // readings are taken in the same way.
    state->getTimeCountDown();
    const int lives = state->getNowHeath();
    game.root()->changeScene(SCENE_LEVEL);
    ASSERT_TRUE(game.runUntilScreen(SCENE_LEVEL, 3.0));
    engine::Node* first = game.screen();
    const double firstTime = stored::getDouble("VL_TIME_HEATH", -1);
    // The clock moves between the entries so that the second one stores a different time. The
    // count of lives - 2 below also relies on no life coming back in this step.
    game.advanceWallClock(1000);
    game.root()->changeScene(SCENE_LEVEL);
    // Both levels carry the same tag, so waiting for SCENE_LEVEL would succeed at once on the old
    // one. Only the pointer shows that a new level was built.
    ASSERT_TRUE(game.runUntil([&] { return game.screen() != first; }, 3.0));
    state->getTimeCountDown();
    EXPECT_EQ(state->getNowHeath(), lives - 2);
    EXPECT_NE(stored::getDouble("VL_TIME_HEATH", -1), firstTime);
}

TEST(RootHelpMode, APushedLevelRunsOverTheScreenAndItsPopGivesEveryNodeBack) {
    testsupport::BootSettings settings;
    settings.offline = true;
    testsupport::BootHarness game(settings);
    ASSERT_TRUE(game.boot());
    ASSERT_TRUE(game.runUntilScreen(SCENE_HOME));
    DatabaseController* state = DatabaseController::getInstance();
    const int lives = state->getNowHeath();
    engine::Node* home = game.screen();
    // Measured before the push, because from then on the help level holds nodes out of the pools.
    const std::vector<int> before = testsupport::idlePoolSizes();
    game.root()->pushScene(SCENE_LEVEL);
    game.runFor(0.5);
    EXPECT_EQ(state->getNowHeath(), lives) << "help mode spends no life";
    EXPECT_TRUE(state->getHelping());
    // Unlike changeScene, a push leaves the current screen in place and running; the level is the
    // only child of the overlay.
    EXPECT_EQ(game.screen(), home);
    EXPECT_TRUE(home->isRunning());
    ASSERT_EQ(game.root()->getOverlay()->getChildren().size(), 1u);

    size_t hooked = 0;
    auto previous = WPoolManager::getInstance()->funcOnCleanObject;
    WPoolManager::getInstance()->funcOnCleanObject = [&](const engine::RefVector<engine::Node>& nodes) {
        hooked += nodes.size();
        previous(nodes);
    };
    game.root()->popScene();
    game.frame();
    // One frame is enough for the pop to clean the level. The hook is put back before the next
    // check, so no failure can leave it installed.
    WPoolManager::getInstance()->funcOnCleanObject = previous;
    EXPECT_GT(hooked, 0u) << "the help level's nodes went through the cleaned-nodes hook";
    EXPECT_TRUE(game.root()->getOverlay()->getChildren().empty());
    EXPECT_FALSE(state->getHelping());
    const std::vector<int> after = testsupport::idlePoolSizes();
    // Pools are compared one by one, as a surplus in one would otherwise hide a loss in another.
    // The index is shared with screenPools(), which supplies the name for the message.
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_GE(after[i], before[i]) << testsupport::screenPools()[i] << ": every pooled node of the help level is parked again";
    }
    // One frame of 1/60 s takes about 3 of 255 off a linear 1.5 s fade, so the value should still
    // be near 252.
    EXPECT_GT(game.root()->getCurtain()->getOpacity(), 240) << "the curtain starts closed and fades over 1.5 s";
    game.runFor(1.6);
    EXPECT_EQ(game.root()->getCurtain()->getOpacity(), 0);
}

TEST(RootHelpMode, AScreenChangeTakesTheHelpLevelDownWithIt) {
    testsupport::BootSettings settings;
    settings.offline = true;
    testsupport::BootHarness game(settings);
    ASSERT_TRUE(game.boot());
    ASSERT_TRUE(game.runUntilScreen(SCENE_HOME));
    game.root()->pushScene(SCENE_LEVEL);
    game.runFor(0.2);
    // No popScene is called here: the screen change alone has to empty the overlay and end the
    // helping state.
    game.root()->changeScene(SCENE_MAP);
    ASSERT_TRUE(game.runUntilScreen(SCENE_MAP, 3.0));
    EXPECT_TRUE(game.root()->getOverlay()->getChildren().empty());
    EXPECT_FALSE(DatabaseController::getInstance()->getHelping());
}

TEST(RootServerTexts, StarTextsAreBoundedByTheState) {
    testsupport::BootSettings settings;
    settings.offline = true;
    testsupport::BootHarness game(settings);
    ASSERT_TRUE(game.boot());
    // Level 2 gets a value beforehand to show that a character which is no digit leaves its entry
    // alone. In "3x1" the x still takes up a position, so the 1 goes to level 3 and not to level
    // 2.
    stored::setInt("VL_STAR_2", 2);
    game.root()->setListStar("3x1");
    EXPECT_EQ(stored::getInt("VL_STAR_1", -1), 3);
    EXPECT_EQ(stored::getInt("VL_STAR_2", -1), 2);
    EXPECT_EQ(stored::getInt("VL_STAR_3", -1), 1);
    // Only the first 364 characters may be stored, however long the text is. Reading with a
    // default of -1 tells a key that was never written from one that holds 0.
    game.root()->setListStar(std::string(100000, '2'));
    EXPECT_EQ(stored::getInt("VL_STAR_364", -1), 2);
    EXPECT_EQ(stored::getInt("VL_STAR_365", -1), -1) << "no key above the last level";
    EXPECT_EQ(stored::getInt("VL_STAR_99999", -1), -1);
}

TEST(RootServerTexts, FriendListsReachTheServerInInputOrderAndIntact) {
    testsupport::BootSettings settings;
    settings.loggedInId = "fb_own";
    testsupport::BootHarness game(settings);
    ASSERT_TRUE(game.boot());
    ASSERT_TRUE(game.runUntilScreen(SCENE_HOME));
    ASSERT_NE(game.server(), nullptr);
    // Entries end with a bar and hold an id, a comma and a number. Only the ids are sent, each
    // followed by a comma, so "a,5|b,7|" becomes "a,b,". An entry with no id, as in ",5|",
    // contributes nothing, and an ampersand or a space inside an id must survive the trip through
    // the request.
    const struct {
        const char* list;
        const char* sent;  // nullptr: no request
    } cases[] = {{"a,5|b,7|", "a,b,"}, {"", nullptr}, {",5|", nullptr}, {"a&b,5|c d,2|", "a&b,c d,"}};
    for (const auto& c : cases) {
        // The request log grows over all cases, so each one compares with its own starting count
        // and reads the newest entry.
        const size_t before = requestsOf(game, fakeserver::RequestType::LeaderboardMyFriend);
        game.root()->setListFriend(c.list);
        game.runFor(0.2);
        const auto sent = game.server()->requests(fakeserver::RequestType::LeaderboardMyFriend);
        if (c.sent == nullptr) {
            EXPECT_EQ(sent.size(), before) << c.list;
        } else {
            ASSERT_EQ(sent.size(), before + 1) << c.list;
            EXPECT_EQ(sent.back().param("lstmyfriend"), c.sent);
        }
    }
}

TEST(RootHandOver, OnlineTheBatchGoesOutAndALoggedInRunFetchesItsMail) {
    testsupport::BootSettings settings;
    settings.loggedInId = "fb_1";
    testsupport::BootHarness game(settings);
    ASSERT_TRUE(game.boot());
    ASSERT_TRUE(game.runUntil([] { return !DatabaseController::getInstance()->getLoading(); }, 20.0));
    // The end of loading is the zero point for both delays below: about 0.5 s to the batch and
    // about 3.5 s to the mail.
    const double handOver = game.frameTime();
    ASSERT_TRUE(game.runUntil([&] { return requestsOf(game, fakeserver::RequestType::Sending) > 0; }, 2.0));
    EXPECT_NEAR(game.frameTime() - handOver, 0.5, 0.2);
    EXPECT_GT(requestsOf(game, fakeserver::RequestType::Information), 0u);
    EXPECT_TRUE(game.runUntil([&] { return requestsOf(game, fakeserver::RequestType::Poke) > 0; }, 1.0));
    // The mail is fetched through the host and not through the fake server, so the host's recorded
    // calls are searched.
    auto mailAsked = [&] {
        for (const auto& call : game.host().host().calls()) {
            if (call.method == "startLoadMail") return true;
        }
        return false;
    };
    ASSERT_TRUE(game.runUntil(mailAsked, 5.0));
    EXPECT_NEAR(game.frameTime() - handOver, 3.5, 0.1);
}

TEST(RootForeground, TwoReturnsWithinTenSecondsGiveOneSilentRefreshAfterTheSecond) {
    testsupport::BootHarness game;
    ASSERT_TRUE(game.boot());
    ASSERT_TRUE(game.runUntilScreen(SCENE_HOME));
    game.runFor(1.0);
    const size_t before = requestsOf(game, fakeserver::RequestType::Information);
    engine::host::enterForeground();  // never went away: nothing
    // Longer than the ten-second wait, so a refresh started by this return would have shown up by
    // now.
    game.runFor(11.0);
    EXPECT_EQ(requestsOf(game, fakeserver::RequestType::Information), before);

    engine::host::enterBackground();
    const std::uint64_t framesBefore = engine::Director::getInstance()->getTotalFrames();
    const double timeBefore = game.frameTime();
    game.runFor(60.0);  // the loop is stopped: no frame runs, no action or timer moves
    EXPECT_EQ(engine::Director::getInstance()->getTotalFrames(), framesBefore);
    EXPECT_EQ(game.frameTime(), timeBefore);
    // A second return follows the first with no frame between them. At 9.5 s nothing may have been
    // sent, at 10.5 s exactly one request, and the further 11 s show that the other return does
    // not add its own.
    engine::host::enterForeground();
    engine::host::enterBackground();
    engine::host::enterForeground();
    game.runFor(9.5);
    EXPECT_EQ(requestsOf(game, fakeserver::RequestType::Information), before);
    game.runFor(1.0);
    EXPECT_EQ(requestsOf(game, fakeserver::RequestType::Information), before + 1);
    game.runFor(11.0);
    EXPECT_EQ(requestsOf(game, fakeserver::RequestType::Information), before + 1);
}

TEST(RootQueuedCallbacks, TwoQueuedCallbacksAreDispatchedOnePerFrameInOrder) {
    testsupport::BootSettings settings;
    settings.offline = true;
    testsupport::BootHarness game(settings);
    ASSERT_TRUE(game.boot());
    ASSERT_TRUE(game.runUntilScreen(SCENE_HOME));
    std::vector<bool> results;
    WHelper::getInstance()->loginListener = [&](const bool& loggedIn) { results.push_back(loggedIn); };
    // The calls differ only in their second argument and must reach loginListener as true and then
    // false, which makes their order visible.
    game.root()->callbackRequest(0, "fb_9", "", "", "", "");
    game.root()->callbackRequest(0, "", "", "", "", "");
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    game.frame();  // the appends
    EXPECT_EQ(game.root()->getCallbackQueue().size(), 2u);
    // Both entries were queued in a single frame, yet each later frame hands out just one. Once
    // the queue is drained the root also leaves the per-frame schedule.
    game.frame();
    EXPECT_EQ(results, (std::vector<bool>{true}));
    game.frame();
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_FALSE(scheduler->isScheduledEveryFrame(game.root()));
}

TEST(WDirectorFps, SmoothsTheFrameIntervalBeforeInvertingIt) {
    // The kept interval starts at 1/60 and each step makes it 0.1 of the new interval plus 0.9 of
    // the kept one. One frame of 1/30 gives 0.01833 s, or about 54.5 fps; a second gives 0.01983
    // s, or about 50.4 fps.
    const struct {
        std::vector<float> intervals;
        float fps;
    } cases[] = {
        {{1.0f / 60}, 60.0f},
        {{1.0f / 30}, 1.0f / (0.1f / 30 + 0.9f / 60)},
        {{1.0f / 30, 1.0f / 30}, 1.0f / (0.1f / 30 + 0.9f * (0.1f / 30 + 0.9f / 60))},
    };
    for (const auto& c : cases) {
        // The smoothed interval is kept between calls, so without the reset a case would start
        // from the result of the one before.
        WDirector::resetFps();
        float fps = 0;
        for (float dt : c.intervals) fps = WDirector::smoothFps(dt);
        EXPECT_NEAR(fps, c.fps, 0.01) << c.intervals.size();
    }
}

}  // namespace
