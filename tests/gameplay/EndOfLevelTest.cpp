// The end of a level on a dealt demo board: the clear sweep's order, bonus time's batches and
// its bounds, the result closures against the recording hooks, and the result buttons.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/label/Label.h"
#include "gameplay/CellSprite.h"
#include "state/DatabaseController.h"
#include "state/TaskGame.h"
#include "tests/gameplay/DemoLevelFixture.h"

namespace gameplaytest {
namespace {

// Each test begins with level 1 running and its board at rest. A level that fails to start stops
// the test inside SetUp, so the bodies use scene_ without a null check.
class EndOfLevelTest : public DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_NE(startLevel(1), nullptr);
        settleBoard();
    }

    // Rewrites a fruit that was already dealt, so its cell and position stay as they are. An empty
    // cell gives null, which the callers pass straight on to other calls, so they must name filled
    // cells.
    FruitSprite* upgrade(int column, int row, int kind, int level) {
        FruitSprite* fruit = scene_->fruitAt(column, row);
        if (!fruit) return nullptr;
        fruit->setID(kind, false);
        fruit->setLevel(level, false);
        return fruit;
    }

    bool queued(const FruitSprite* fruit) const { return scene_->destroyQueue.contains(fruit); }

    // What the frame loop does to a fired fruit, as far as the sweep can see.
    void spend(FruitSprite* fruit) {
        // Both steps matter: level 1 takes the fruit out of the upgraded ones the next sweep looks
        // for, and leaving the queue keeps queued() from reporting an old hit.
        fruit->setLevel(1, false);
        scene_->destroyQueue.eraseObject(fruit);
    }
};

// Four sweeps are compared. The first queues kind 3 alone, the second queues kinds 1 and 2 once
// that one is spent, the third queues a late kind 2, and the last finds nothing and returns false.
// Kind 8, the held fruit and the covered one stay on the board throughout.
TEST_F(EndOfLevelTest, ClearSweepFiresAreaKindsFirstThenTheRestNeverKindEightOrHeld) {
    FruitSprite* bomb = upgrade(0, 0, 3, 2);
    FruitSprite* line = upgrade(1, 0, 1, 2);
    FruitSprite* spinner = upgrade(2, 0, 2, 2);
    FruitSprite* box = upgrade(3, 0, 8, 2);
    FruitSprite* heldStar = upgrade(4, 0, 5, 3);
    // At level 3 this fruit is upgraded like the others, so the stack flag is what keeps it out of
    // the queue.
    heldStar->setStack(true);
    // Under a cover of its own a fruit cannot fire; the sweep leaves it.
    FruitSprite* covered = upgrade(5, 0, 6, 2);
    CellSprite* snow = CellSprite::createCell("ig_effect_fruit%d.png");
    ASSERT_NE(snow, nullptr);
    snow->setType(2);
    covered->addEffect(snow);

    EXPECT_TRUE(scene_->clearMap());
    EXPECT_TRUE(queued(bomb));
    EXPECT_FALSE(queued(line));
    EXPECT_FALSE(queued(spinner));
    spend(bomb);

    EXPECT_TRUE(scene_->clearMap());
    EXPECT_TRUE(queued(line));
    EXPECT_TRUE(queued(spinner));
    EXPECT_FALSE(queued(box));
    EXPECT_FALSE(queued(heldStar));
    EXPECT_FALSE(queued(covered));
    spend(line);
    spend(spinner);
    // Emptied here so that the size of 0 checked after the third sweep speaks for that sweep
    // alone.
    scene_->activeEffects.clear();

    // A spinner alone is queued and never fired by the sweep itself.
    FruitSprite* lone = upgrade(5, 5, 2, 3);
    EXPECT_TRUE(scene_->clearMap());
    EXPECT_TRUE(queued(lone));
    EXPECT_EQ(scene_->activeEffects.size(), 0u);
    spend(lone);

    // The box, the held fruit and the covered one are still upgraded, yet they do not count as
    // work left; otherwise the sweep would go on answering true.
    EXPECT_FALSE(scene_->clearMap());
}

// Bonus time's own steps, without the frame loop that would fire the upgraded fruits.
void stopFrameLoop(GameScene& scene) {
    // With these two running, upgraded fruits could fire before a test counts them. Other timers
    // and actions go on, and the waits below depend on them.
    scene.unschedule(GameScene::UPDATE_GAME_KEY);
    scene.unschedule(GameScene::UPDATE_EMO_KEY);
}

// A batch takes five off movesLeft even when fewer remain: 7 becomes 2, then 2 becomes -3. The
// label follows later and stops at 0.
TEST_F(EndOfLevelTest, BonusTimeConvertsEachMoveLeftInBatchesOfFive) {
    stopFrameLoop(*scene_);
    scene_->levelOver = true;
    scene_->movesLeft = 7;
    scene_->bonusEndGame();
    EXPECT_TRUE(scene_->bonusStarted);
    // The hold taken here is given back when the batch ends, which is what the later waits for a
    // busy count of 0 look for.
    EXPECT_EQ(scene_->getBusyCount(), 1);
    // The banner's end starts the first batch on a later step.
    ASSERT_TRUE(testsupport::runUntil([this] { return scene_->movesLeft < 7; }, 10.0));
    EXPECT_EQ(scene_->movesLeft, 2);
    // movesLeft drops at the start of a batch, while the fruits are upgraded over the following
    // steps, so counting them has to wait for the hold to end.
    ASSERT_TRUE(testsupport::runUntil([this] { return scene_->getBusyCount() == 0; }, 10.0));
    int upgraded = 0;
    forEachFruit([&upgraded](FruitSprite& fruit, int, int) { upgraded += fruit.getLevel() == 2 ? 1 : 0; });
    EXPECT_EQ(upgraded, 5);
    testsupport::runFor(1.5);
    EXPECT_EQ(scene_->movesLabel->getString(), "2");

    scene_->bonusEndGame();
    // No time passes between the call and this check: bonusStarted is already set, so there is no
    // banner and the batch begins inside the call.
    EXPECT_EQ(scene_->movesLeft, -3);
    ASSERT_TRUE(testsupport::runUntil([this] { return scene_->getBusyCount() == 0; }, 10.0));
    testsupport::runFor(1.5);
    EXPECT_EQ(scene_->movesLabel->getString(), "0");
}

// With no fruit to upgrade, a batch must still release its busy hold, or the wait below would run
// out. The moves are taken off all the same, 2 - 5 = -3, and the label still reaches 0.
TEST_F(EndOfLevelTest, BonusTimeWithNothingToConvertGivesItsCountBackAndCountsDown) {
    stopFrameLoop(*scene_);
    // Dirty fruits are passed over by bonus time, so marking the whole board leaves it no
    // candidate.
    forEachFruit([](FruitSprite& fruit, int, int) { fruit.setDirtyy(true); });
    scene_->levelOver = true;
    scene_->bonusStarted = true;
    scene_->movesLeft = 2;
    scene_->bonusEndGame();
    ASSERT_TRUE(testsupport::runUntil([this] { return scene_->getBusyCount() == 0; }, 10.0));
    EXPECT_EQ(scene_->movesLeft, -3);
    testsupport::runFor(1.5);
    EXPECT_EQ(scene_->movesLabel->getString(), "0");
    int upgraded = 0;
    forEachFruit([&upgraded](FruitSprite& fruit, int, int) { upgraded += fruit.getLevel() > 1 ? 1 : 0; });
    EXPECT_EQ(upgraded, 0);
}

TEST_F(EndOfLevelTest, WinFillsTheResultInOrderAndMovesThePlayTargetOn) {
    DatabaseController* database = DatabaseController::getInstance();
    // A life is taken first so that the win has room to give one back; the check for fewer than 5
    // guards that premise.
    database->subHeath();
    database->getTimeCountDown();
    const int lives = database->getNowHeath();
    ASSERT_LT(lives, 5);
    scene_->starsEarned = 2;
    // The result box gets a quarter of this with the fraction dropped: 9602 / 4 = 2400.5, shown as
    // 2400.
    scene_->resultScore = 9602;
    scene_->showWinResult();
    EXPECT_EQ(database->getNowHeath(), lives + 1);
    EXPECT_EQ(database->getPlayTarget(), 2);
    const std::vector<std::string> order = {"hook setVisibleShowHealth true 0.5", "host actionType 1",
                                            "hook setVisibleResult true false", "hook resultShowStar 0.5 2 true",
                                            "hook resultSetScore 2400", "hook resultSetReward 100",
                                            "hook resultSetPercent", "hook resultSetCallbacks"};
    // Starting at -1 lets the first expected call sit at index 0. Indexes need only grow, so other
    // calls may come in between.
    int last = -1;
    for (const std::string& call : order) {
        const int at = callIndex(call);
        EXPECT_GT(at, last) << call;
        last = at;
    }
    EXPECT_EQ(soundCount("snd_win.mp3"), 1);
}

TEST_F(EndOfLevelTest, WinPercentageIsWholeForALevelWithoutGoalTasks) {
    // Kind 1 is not a goal task, so no task is left to measure and the percentage falls back to
    // 100.
    for (auto& task : scene_->tasks) task->kind = 1;
    scene_->showWinResult();
    EXPECT_GE(callIndex("hook resultSetPercent 100"), 0);

    for (auto& task : scene_->tasks) {
        // Every task gets the same 4 of 10, so 40 is right whether shares are averaged or totals
        // divided.
        task->kind = 2;
        task->quantity = 10;
        task->progress = 4;
    }
    scene_->showWinResult();
    EXPECT_GE(callIndex("hook resultSetPercent 40"), 0);
}

TEST_F(EndOfLevelTest, LossShowsTheGoalTasksAsMissionsAndTheLosePage) {
    DatabaseController* database = DatabaseController::getInstance();
    auto star = std::make_unique<TaskGame>();
    star->kind = 1;
    star->quantity = 500;
    // Put in front, so a mission list that simply took the first task would show this one. The
    // level's own fruit task stays at the back, where its progress is set.
    scene_->tasks.insert(scene_->tasks.begin(), std::move(star));
    scene_->tasks.back()->progress = 3;
    scene_->showLoseResultKeepTarget();
    EXPECT_EQ(database->getLastTarget(), database->getNowTarget());
    const int lost = callIndex("host actionType 0");
    const int shown = callIndex("hook setVisibleResult true false");
    // Only the fruit task: the star task is no mission.
    const int missions = callIndex("hook resultSetMissionFailed fruit%d,3,10,2,1");
    const int page = callIndex("hook resultShowStar 0.5 -1 true");
    // The -1 in the page call stands where a win passes its star count, and it selects the lose
    // page.
    EXPECT_GE(lost, 0);
    EXPECT_GT(shown, lost);
    EXPECT_GT(missions, shown);
    EXPECT_GT(page, missions);
    EXPECT_EQ(soundCount("snd_fail.mp3"), 1);

    // Set beforehand so that the false below must come from showLoseResult and not from an earlier
    // state.
    database->setNexting(true);
    scene_->showLoseResult();
    EXPECT_FALSE(database->getNexting());
}

struct ButtonCase {
    const char* name;
    std::function<void(GameScene&)> button;
    int lives;
    std::string scene;
    int nexting;  // -1: not checked
};

// The cases share one scene and one database, so each looks just at the calls it added. The box
// has to be hidden before the screen changes.
TEST_F(EndOfLevelTest, ResultButtonsStopTheLevelHideTheBoxAndChangeScreen) {
    const std::vector<ButtonCase> cases = {
        {"win to map", [](GameScene& s) { s.onWinToMap(); }, 5, "hook changeScene 2", 0},
        {"win next", [](GameScene& s) { s.onWinNext(); }, 5, "hook changeScene 2", 1},
        {"win replay", [](GameScene& s) { s.onWinReplay(); }, 5, "hook changeScene 3", 0},
        {"lose to map", [](GameScene& s) { s.onLoseToMap(); }, 5, "hook changeScene 2", -1},
        {"lose to map after the gate", [](GameScene& s) { s.onLoseToMap2(); }, 5, "hook changeScene 2", -1},
        {"retry with a life", [](GameScene& s) { s.onLoseRetry(); }, 5, "hook changeScene 3", -1},
        {"retry without a life", [](GameScene& s) { s.onLoseRetry2(); }, 0, "hook changeScene 2", -1},
    };
    DatabaseController* database = DatabaseController::getInstance();
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives are taken away here and not given back, so the row that needs 0 has to come last.
        // The loop also ends if a life cannot be taken.
        while (database->getNowHeath() > c.lives && database->subHeath()) {
        }
        // The flag starts opposite to the expected value, so a button that leaves it untouched
        // fails its row.
        database->setNexting(c.nexting != 1);
        const size_t before = driver_.calls().size();
        c.button(*scene_);
        const std::vector<std::string> calls(driver_.calls().begin() + static_cast<long>(before), driver_.calls().end());
        // Stops the test on any other count, since both entries are indexed next.
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0], "hook setVisibleResult false false");
        EXPECT_EQ(calls[1], c.scene);
        EXPECT_FALSE(scene_->isScheduled(GameScene::UPDATE_GAME_KEY));
        if (c.nexting >= 0) {
            EXPECT_EQ(database->getNexting(), c.nexting == 1);
        }
    }
    scene_->onWinReplay();
    EXPECT_EQ(database->getPlayTarget(), 1);
}

}  // namespace
}  // namespace gameplaytest
