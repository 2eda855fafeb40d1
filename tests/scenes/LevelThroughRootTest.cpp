// A level reached the way a player reaches it: the real root node changes to the level screen,
// the level's intro box comes up in the real top bar, and a won frontier level goes through the
// notification layer's gate (its poke poll at the fake server) before the result box shows.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/BoxIntroGame.h"
#include "dialogs/BoxMissionMap.h"
#include "dialogs/BoxResult.h"
#include "gameplay/GameScene.h"
#include "gameplay/GameSceneHooks.h"
#include "level_driver/PlayLoop.h"
#include "level_driver/TextGridLevel.h"
#include "engine/scene/ColorLayer.h"
#include "scenes/HeadsUpEvents.h"
#include "scenes/BaseScene.h"
#include "scenes/NotificationLayer.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "support/scenes/BootHarness.h"
#include "tools/fake-server/FakeGameServer.h"

namespace {

size_t pokeRequests(testsupport::BootHarness& game) {
    return game.server()->requests(fakeserver::RequestType::Poke).size();
}

TEST(LevelThroughRoot, AWonFrontierLevelPassesTheGateAndReachesTheResultBox) {
    testsupport::BootSettings settings;
    settings.loggedInId = "fb_1";
    testsupport::BootHarness game(settings);
    ASSERT_TRUE(game.boot());
    ASSERT_TRUE(game.runUntilScreen(SCENE_HOME));
    ASSERT_NE(game.server(), nullptr);
    // Ten moves and a task of three kind-1 fruits, which the swap at the top left completes.
    const auto level = testsupport::rowLevel(30, 10, 3);
    ASSERT_TRUE(level->install()) << level->error();

    DatabaseController* state = DatabaseController::getInstance();
    state->setNowTarget(30, true);
    state->setPlayTarget(30);
    state->getTimeCountDown();
    const int lives = state->getNowHeath();
    ASSERT_GT(lives, 0);
    // In through the level-information box's play, as on the map.
    TopLayer* top = TopLayer::getInstance();
    top->setVisibleInformationMap(true, false);
    game.runFor(0.35);
    ASSERT_NE(top->boxMissionMap, nullptr);
    ASSERT_TRUE(top->boxMissionMap->onPlay);
    top->boxMissionMap->onPlay();
    ASSERT_TRUE(game.runUntilScreen(SCENE_LEVEL, 5.0));
    EXPECT_FALSE(top->boxMissionMap->isVisible());
    state->getTimeCountDown();
    EXPECT_EQ(state->getNowHeath(), lives - 1) << "entering the level spent a life";
    auto* scene = dynamic_cast<GameScene*>(game.screen());
    ASSERT_NE(scene, nullptr);

    ASSERT_TRUE(game.runUntil([&] { return top->boxIntroGame != nullptr && top->boxIntroGame->isVisible(); }, 5.0))
        << "the level's intro box shows in the root's top bar";
    EXPECT_EQ(top->boxIntroGame->getParent(), top);
    EXPECT_EQ(top->getParent(), game.root());

    game.runUntil([&] { return leveldriver::PlayLoop::acceptsSwipe(*scene); }, 10.0);
    const size_t pokesBefore = pokeRequests(game);
    leveldriver::PlayLoopOptions options;
    options.directSwaps = true;
    leveldriver::PlayLoop play(*scene, options);
    std::vector<std::string> gate;
    headsup::setListener([&](const char* kind, const std::string& text) {
        if (std::string(kind) == "gate") gate.push_back(text);
    });
    const auto wallLimit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (play.state() == leveldriver::PlayLoop::State::Playing && std::chrono::steady_clock::now() < wallLimit) {
        play.step();
    }
    ASSERT_EQ(play.state(), leveldriver::PlayLoop::State::ResultRequested);

    NotificationLayer* notes = NotificationLayer::getInstance();
    EXPECT_EQ(notes->getParent(), game.root());
    ASSERT_TRUE(game.runUntil([&] { return hookIsResultBoxShown(); }, 20.0)) << "the gate let the win through";
    EXPECT_EQ(gate, (std::vector<std::string>{"wait", "continue"}))
        << "a frontier win waits for the server's pokes before it counts";
    EXPECT_GT(pokeRequests(game), pokesBefore);
    game.runFor(0.5);
    EXPECT_EQ(notes->getOverlayDim()->getOpacity(), 0) << "the gate is gone";
    ASSERT_NE(top->boxResult, nullptr);
    EXPECT_EQ(top->boxResult->getParent(), top);
    EXPECT_EQ(state->getPlayTarget(), 31) << "the won result moved on to the next level";
    EXPECT_EQ(game.screen(), scene);
    headsup::setListener(nullptr);
}

}  // namespace
