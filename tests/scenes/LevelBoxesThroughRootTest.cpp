// The pause and intro boxes of a level entered through the real root: each shows in the root's
// top bar and hands the board back (or leaves it) as a player sees it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "desktop/GameBoot.h"
#include "dialogs/BoxIntroGame.h"
#include "dialogs/BoxPauseGame.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "gameplay/GameScene.h"
#include "level_driver/PlayLoop.h"
#include "level_driver/TextGridLevel.h"
#include "scenes/BaseScene.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "support/scenes/BootHarness.h"
#include "support/ui/NodeTouches.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WSprite.h"

namespace {

// Boots to home and changes to a level through the root, the way the map's play does.
class LevelEntry {
public:
    LevelEntry() : game(testsupport::BootSettings()) {}

    bool enter() {
        if (!game.boot() || !game.runUntilScreen(SCENE_HOME)) return false;
        // Twenty moves and a task the first swipes cannot finish, so the level keeps running.
        const auto level = testsupport::rowLevel(12, 20, 500);
        if (!level->install()) return false;
        DatabaseController* state = DatabaseController::getInstance();
        state->setNowTarget(30, true);
        state->setPlayTarget(12);
        state->getTimeCountDown();
        livesBefore = state->getNowHeath();
        game.root()->changeScene(SCENE_LEVEL);
        if (!game.runUntilScreen(SCENE_LEVEL, 5.0)) return false;
        scene = dynamic_cast<GameScene*>(game.screen());
        return scene != nullptr;
    }
    int lives() const {
        DatabaseController* state = DatabaseController::getInstance();
        state->getTimeCountDown();
        return state->getNowHeath();
    }
    // One swipe offered to the board, bounded by wall-clock time; true when a move was spent.
    bool takesASwipe() {
        const int moves = scene->movesLeft;
        leveldriver::PlayLoopOptions options;
        options.directSwaps = true;
        leveldriver::PlayLoop play(*scene, options);
        const auto wallLimit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (scene->movesLeft == moves && play.state() == leveldriver::PlayLoop::State::Playing &&
               std::chrono::steady_clock::now() < wallLimit) {
            play.step();
        }
        return scene->movesLeft < moves;
    }

    testsupport::BootHarness game;
    GameScene* scene = nullptr;
    int livesBefore = 0;
};

// The level's pause button hangs off its anchor (anchored a tenth of its width outside its
// left edge), so the tap goes to the middle of the picture, where a player's finger lands.
bool tapPauseButton() {
    WSprite* button =
        desktop::findVisibleSpriteByImage(engine::Director::getInstance()->getRunningScene(), "ig_button_home.png");
    if (button == nullptr) return false;
    const engine::Size size = button->getContentSize();
    const engine::Vec2 anchor = button->getAnchorPoint();
    testsupport::tapNode(button, engine::Vec2((0.5f - anchor.x) * size.width, (0.5f - anchor.y) * size.height));
    return true;
}

bool introShown(TopLayer* top) { return top->boxIntroGame != nullptr && top->boxIntroGame->isVisible(); }

// Taps the intro's continue once the box has slid in; true when the box went away.
bool continuePastIntro(LevelEntry& level) {
    TopLayer* top = TopLayer::getInstance();
    if (!level.game.runUntil([&] { return introShown(top); }, 5.0)) return false;
    level.game.runFor(0.5);
    testsupport::tapNode(top->boxIntroGame->getContinueButton());
    return level.game.runUntil([&] { return !introShown(top); }, 3.0);
}

TEST(LevelBoxesThroughRoot, TheIntroContinueHandsTheBoardASwipe) {
    LevelEntry level;
    ASSERT_TRUE(level.enter());
    ASSERT_TRUE(continuePastIntro(level)) << "continue hides the intro";
    ASSERT_TRUE(level.game.runUntil([&] { return leveldriver::PlayLoop::acceptsSwipe(*level.scene); }, 10.0));
    EXPECT_TRUE(level.takesASwipe());
}

TEST(LevelBoxesThroughRoot, PauseStopsTheBoardResumeRestartsItAndQuitKeepsTheLifeSpent) {
    LevelEntry level;
    ASSERT_TRUE(level.enter());
    EXPECT_EQ(level.lives(), level.livesBefore - 1);
    TopLayer* top = TopLayer::getInstance();
    ASSERT_TRUE(continuePastIntro(level));
    level.game.runUntil([&] { return leveldriver::PlayLoop::acceptsSwipe(*level.scene); }, 10.0);
    ASSERT_TRUE(level.takesASwipe());

    level.game.runUntil([&] { return leveldriver::PlayLoop::acceptsSwipe(*level.scene); }, 10.0);
    ASSERT_TRUE(tapPauseButton());
    level.game.runFor(0.5);
    ASSERT_NE(top->boxPauseGame, nullptr);
    EXPECT_TRUE(top->boxPauseGame->isVisible());
    EXPECT_EQ(top->boxPauseGame->getParent(), top);
    EXPECT_FALSE(level.takesASwipe()) << "the paused board takes nothing";

    testsupport::tapNode(top->boxPauseGame->getResumeButton());
    ASSERT_TRUE(level.game.runUntil([&] { return !top->boxPauseGame->isVisible(); }, 3.0));
    ASSERT_TRUE(level.game.runUntil([&] { return leveldriver::PlayLoop::acceptsSwipe(*level.scene); }, 10.0));
    EXPECT_TRUE(level.takesASwipe()) << "the resumed board runs again";

    level.game.runUntil([&] { return leveldriver::PlayLoop::acceptsSwipe(*level.scene); }, 10.0);
    ASSERT_TRUE(tapPauseButton());
    level.game.runFor(0.5);
    ASSERT_TRUE(top->boxPauseGame->isVisible());
    testsupport::tapNode(top->boxPauseGame->getQuitButton());
    ASSERT_TRUE(level.game.runUntilScreen(SCENE_MAP, 5.0));
    EXPECT_EQ(level.lives(), level.livesBefore - 1) << "quitting gives no life back";
}

}  // namespace
