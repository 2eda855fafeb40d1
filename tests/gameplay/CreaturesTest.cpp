// The random cell picker and the tomatoes' targets on a dealt demo board shaped by hand.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "gameplay/CellSprite.h"
#include "state/TaskGame.h"
#include "tests/gameplay/DemoLevelFixture.h"

namespace gameplaytest {
namespace {

// Exercises the random cell picker, the tomato targets, the bee, the rabbit, the emotes and the
// water drops on a dealt level 1 board. Tests start from a settled board and then set flags, kinds
// and levels by hand, so that the eligible cells are known although the pick is random. The later
// tests use HazardTest, which stops the scene's own updates, starts one action and then runs
// frames until the busy count is back at zero.
class RandomCellsTest : public DemoLevelTest {
protected:
    // The level must exist before settleBoard walks its fruits. A failed assertion here also keeps
    // the test body from running.
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_NE(startLevel(1), nullptr);
        settleBoard();
    }

    // A cover of `type` laid on the cell at (column, row).
    void coverCell(int column, int row, int type) {
        CellSprite* cover = CellSprite::createCell("ig_effect_map%d.png");
        // A fatal assertion leaves just this helper, so the calling test goes on without the
        // cover.
        ASSERT_NE(cover, nullptr);
        cover->setType(type);
        cover->setHeal(1);
        scene_->cellAt(column, row)->addEffect(cover);
    }

    int fruitCount() {
        int n = 0;
        forEachFruit([&n](FruitSprite&, int, int) { ++n; });
        return n;
    }
};

// One way to make a fruit unusable: shape is applied to every fruit, and kind is the kind asked of
// getVecRandom, where 0 means any.
struct IneligibleCase {
    const char* name;
    std::function<void(FruitSprite&)> shape;
    int kind;
};

TEST_F(RandomCellsTest, FindsNothingWhenEveryFruitIsBlockedBusyOrUpgraded) {
    const std::vector<IneligibleCase> cases = {
        {"held", [](FruitSprite& f) { f.setStack(true); }, 0},
        {"moving", [](FruitSprite& f) { f.setMoving(true); }, 0},
        {"taken by an effect", [](FruitSprite& f) { f.setEffect(true); }, 0},
        {"kind 9 when any kind is asked for", [](FruitSprite& f) { f.setID(9, false); }, 0},
        {"above level 1", [](FruitSprite& f) { f.setLevel(2, false); }, 0},
        {"kind 2 above level 1 even when kind 2 is asked for",
         [](FruitSprite& f) {
             // Kind and level are both set, so the fruit matches the kind asked for and is refused
             // for its level alone.
             f.setID(2, false);
             f.setLevel(2, false);
         },
         2},
    };
    for (const IneligibleCase& c : cases) {
        SCOPED_TRACE(c.name);
        settleBoard();
        forEachFruit([&c](FruitSprite& fruit, int, int) { c.shape(fruit); });
        // One cell is the smallest request, so an empty answer means that not a single fruit
        // passed.
        EXPECT_TRUE(scene_->getVecRandom(engine::Vec2::ZERO, 1, c.kind, true, true).empty());
    }
}

// Kind 9 is left out of a request for any kind and must be named. Kind 8 is the exception to the
// level rule and is handed out at level 2 as well.
TEST_F(RandomCellsTest, TakesKindNineOnlyWhenAskedAndUpgradedKindEight) {
    forEachFruit([](FruitSprite& fruit, int, int) { fruit.setID(9, false); });
    EXPECT_TRUE(scene_->getVecRandom(engine::Vec2::ZERO, 3, 0, true, true).empty());
    EXPECT_EQ(scene_->getVecRandom(engine::Vec2::ZERO, 3, 9, true, true).size(), 3u);

    settleBoard();
    forEachFruit([](FruitSprite& fruit, int, int) {
        fruit.setID(8, false);
        fruit.setLevel(2, false);
    });
    EXPECT_EQ(scene_->getVecRandom(engine::Vec2::ZERO, 2, 0, true, true).size(), 2u);
}

// The fourth argument limits the picker to fruits. When it is false, a cell with a cover of type 0
// qualifies through the cover, even if its fruit does not.
TEST_F(RandomCellsTest, CountsAPlainCoverCellWhateverStandsOnItUnlessFruitsOnly) {
    // With every fruit held, a cell can come back only because of its cover. Five are asked for
    // and one is found: (2, 3) has type 0, while (4, 1) has type 1 and is passed over.
    forEachFruit([](FruitSprite& fruit, int, int) { fruit.setStack(true); });
    coverCell(2, 3, 0);
    coverCell(4, 1, 1);
    const std::vector<engine::Vec2> cells = scene_->getVecRandom(engine::Vec2::ZERO, 5, 0, false, true);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0], engine::Vec2(2.0f, 3.0f));
    EXPECT_TRUE(scene_->getVecRandom(engine::Vec2::ZERO, 5, 0, true, true).empty());
}

TEST_F(RandomCellsTest, HandsOutDistinctCellsUpToTheCountOrEveryEligibleOne) {
    const int all = fruitCount();
    ASSERT_GT(all, 5);
    // Picking leaves the fruits eligible, so the rounds need no settling between them and the last
    // one, asking for 20 too many, still gets them all.
    for (int count : {1, 5, all, all + 20}) {
        SCOPED_TRACE(count);
        const std::vector<engine::Vec2> cells = scene_->getVecRandom(engine::Vec2::ZERO, count, 0, true, true);
        EXPECT_EQ(static_cast<int>(cells.size()), std::min(count, all));
        std::set<std::pair<float, float>> distinct;
        for (const engine::Vec2& cell : cells) {
            distinct.insert({cell.x, cell.y});
            EXPECT_NE(scene_->fruitAt(static_cast<int>(cell.x), static_cast<int>(cell.y)), nullptr);
        }
        // The set drops repeated pairs, so equal sizes mean that no cell was handed out twice.
        EXPECT_EQ(distinct.size(), cells.size());
    }
}

// An empty board must not use up random numbers either, or later draws from the same seed would
// come out differently. The number drawn after the call is compared with the first number drawn
// from a fresh seed of 77.
TEST_F(RandomCellsTest, ABoardWithoutCellsDrawsNothing) {
    const engine::Size real = scene_->boardSize;
    scene_->boardSize = engine::Size(0.0f, 0.0f);
    engine::Random::shared().seed(77u);
    EXPECT_TRUE(scene_->getVecRandom(engine::Vec2::ZERO, 3, 0, true, true).empty());
    const int after = engine::Random::shared().uniformInt(0, 1000000);
    engine::Random::shared().seed(77u);
    EXPECT_EQ(engine::Random::shared().uniformInt(0, 1000000), after);
    // The checks above are non-fatal, so this line is reached even if one fails and the level is
    // torn down with its real size.
    scene_->boardSize = real;
}

// The target count is twice the level less one, so level 3 gives 2 * 3 - 1 = 5.
TEST_F(RandomCellsTest, GivesATomatoTwiceItsLevelLessOneTargetsOrAllThereAre) {
    FruitSprite* tomato = scene_->fruitAt(0, 0);
    ASSERT_NE(tomato, nullptr);
    tomato->setID(4, false);
    tomato->setLevel(3, false);
    scene_->refreshTomato();
    EXPECT_EQ(tomato->getListRandom().size(), 5u);

    // Two other fruits left eligible: the tomato gets both and no more.
    int left = 2;
    // The first two fruits in walking order, not counting the tomato, stay free and the rest are
    // marked as taken by an effect.
    forEachFruit([&left, tomato](FruitSprite& fruit, int, int) {
        if (&fruit == tomato) return;
        if (left > 0) {
            --left;
            return;
        }
        fruit.setEffect(true);
    });
    scene_->refreshTomato();
    // The second refresh replaces the earlier five targets; adding to them would give seven. The
    // tomato is not among its own targets.
    EXPECT_EQ(tomato->getListRandom().size(), 2u);
}

}  // namespace
}  // namespace gameplaytest

namespace gameplaytest {
namespace {

// The creatures and the water tap with the frame loop off: their own actions run, nothing else
// moves the board.
class HazardTest : public RandomCellsTest {
protected:
    // The updates are taken off after the deal, as they belong to the scene that the base set-up
    // creates.
    void SetUp() override {
        RandomCellsTest::SetUp();
        scene_->unschedule(GameScene::UPDATE_GAME_KEY);
        scene_->unschedule(GameScene::UPDATE_EMO_KEY);
    }

    CellSprite* coverWith(int column, int row, int id, int heal) {
        CellSprite* cover = CellSprite::createCell("ig_effect_map%d.png");
        if (!cover) return nullptr;
        cover->setType(0);
        cover->setID(id, true);
        cover->setHeal(heal);
        scene_->cellAt(column, row)->addEffect(cover);
        return cover;
    }

    // True before an action starts as well as after it ends, so a test has to start the action
    // first and wait afterwards.
    bool idle() const { return scene_->getBusyCount() == 0; }
};

// Of the heals 0, 3 and 1 only the last draws the bee. Its target cell is set as soon as it
// appears, while the links between bee and cover are checked once it has arrived.
TEST_F(HazardTest, TheBeeRepairsOnlyADamagedCoverAndLetsGoOfItWhenItLeaves) {
    CellSprite* decoration = coverWith(1, 1, 1, 0);
    CellSprite* sound = coverWith(2, 2, 4, 3);
    CellSprite* damaged = coverWith(4, 3, 3, 1);
    ASSERT_TRUE(decoration && sound && damaged);
    scene_->showBee();
    ASSERT_NE(scene_->bee, nullptr);
    EXPECT_EQ(scene_->bee->getPostionCell(), engine::Vec2(4.0f, 3.0f));
    ASSERT_TRUE(testsupport::runUntil([this] { return idle(); }, 10.0));
    EXPECT_EQ(damaged->getEffectOnthis(), scene_->bee);
    EXPECT_EQ(scene_->bee->getParent(), damaged);
    EXPECT_EQ(decoration->getEffectOnthis(), nullptr);

    scene_->leaveBee();
    EXPECT_EQ(damaged->getEffectOnthis(), nullptr);
    // The cover is let go at once, but the bee still has to leave, so the wait covers both the
    // busy count and the bee pointer. Only then is the repair read: heal 1 has become 2 and id 3
    // has become 2.
    ASSERT_TRUE(testsupport::runUntil([this] { return idle() && scene_->bee == nullptr; }, 10.0));
    EXPECT_EQ(damaged->getHeal(), 2);
    EXPECT_EQ(damaged->getID(), 2);
    EXPECT_EQ(sound->getHeal(), 3);
}

TEST_F(HazardTest, IdleFruitsEmoteEverySecondButNeverABox) {
    // The deal's level animations end first; a fruit still marked after them is left out.
    testsupport::runFor(3.0);
    std::set<const FruitSprite*> busyAtStart;
    forEachFruit([&busyAtStart](FruitSprite& fruit, int, int) {
        if (fruit.isEmo()) busyAtStart.insert(&fruit);
    });
    // Fruits marked before the check began are ignored, since their mark says nothing about
    // updateEmo.
    auto anyNewEmote = [this, &busyAtStart] {
        bool emoting = false;
        forEachFruit([&](FruitSprite& fruit, int, int) {
            emoting = emoting || (fruit.isEmo() && busyAtStart.count(&fruit) == 0);
        });
        return emoting;
    };
    // Puts back the one-second emote update that the set-up removed, under the same key.
    scene_->schedule([this](float dt) { scene_->updateEmo(dt); }, 1.0f, GameScene::UPDATE_EMO_KEY);
    forEachFruit([](FruitSprite& fruit, int, int) { fruit.setID(8, true); });
    // At 1/60 s a frame this is ten seconds, as long as the wait that must succeed below, so
    // silence here is not just a shorter chance.
    for (int frame = 0; frame < 600 && !anyNewEmote(); ++frame) testsupport::runFrames(1);
    EXPECT_FALSE(anyNewEmote());

    forEachFruit([](FruitSprite& fruit, int, int) { fruit.setID(1, true); });
    // If every fruit had been marked from the start, none could count as new and the wait below
    // could not succeed.
    ASSERT_LT(busyAtStart.size(), static_cast<size_t>(scene_->columns() * scene_->rows()));
    EXPECT_TRUE(testsupport::runUntil(anyNewEmote, 10.0));
}

// The fruit is held as soon as the rabbit appears. When the busy count is given back, the fruit
// has left the grid for deadFruits and the cell itself is held, so it stays empty. The last task's
// progress must not move, because a stolen fruit is not a collected one.
TEST_F(HazardTest, TheRabbitTakesItsFruitIntoTheGroundAndHoldsTheCell) {
    FruitSprite* stolen = scene_->fruitAt(3, 2);
    ASSERT_NE(stolen, nullptr);
    const int progress = scene_->tasks.back()->progress;
    scene_->showRabbit(engine::Vec2(3.0f, 2.0f));
    ASSERT_NE(scene_->rabbit, nullptr);
    EXPECT_EQ(scene_->getBusyCount(), 1);
    EXPECT_TRUE(stolen->isStack());
    ASSERT_TRUE(testsupport::runUntil([this] { return idle(); }, 10.0));
    EXPECT_EQ(scene_->fruitAt(3, 2), nullptr);
    EXPECT_TRUE(scene_->cellAt(3, 2)->isStack());
    EXPECT_TRUE(scene_->deadFruits.contains(stolen));
    EXPECT_EQ(scene_->tasks.back()->progress, progress);
    // It twitches its ears once it has settled.
    ASSERT_TRUE(testsupport::runUntil([this] { return !scene_->rabbit->getRunningEffect(); }, 5.0));
}

// These are the two covers the bee passed over in its own test. Without a target no busy count is
// taken, so nothing is left waiting for a bee that never comes.
TEST_F(HazardTest, NoDamagedCoverMeansNoBee) {
    coverWith(1, 1, 1, 0);
    coverWith(2, 2, 4, 3);
    scene_->showBee();
    EXPECT_EQ(scene_->bee, nullptr);
    EXPECT_EQ(scene_->getBusyCount(), 0);
}

TEST_F(HazardTest, WaterDropsTurnTheirFruitsIntoCleanWaterFruits) {
    // Four fruits the drops may reach; every other fruit is busy with an effect.
    struct Target {
        int column, row, kind, quantity;
        bool dirty;
        int kindAfter, quantityAfter;
    };
    // Another kind becomes kind 5 with quantity 1, whether dirty or not. A clean kind 5 gains one,
    // 2 to 3, while a dirty one loses what it had and restarts at 1, here from 4.
    const std::vector<Target> targets = {
        {0, 0, 1, 1, true, 5, 1},
        {1, 0, 5, 2, false, 5, 3},
        {2, 0, 3, 1, false, 5, 1},
        {3, 0, 5, 4, true, 5, 1},
    };
    forEachFruit([](FruitSprite& fruit, int, int) { fruit.setEffect(true); });
    for (const Target& t : targets) {
        FruitSprite* fruit = scene_->fruitAt(t.column, t.row);
        ASSERT_NE(fruit, nullptr);
        fruit->setEffect(false);
        fruit->setID(t.kind, true);
        fruit->setQuantity(t.quantity, false);
        fruit->setDirtyy(t.dirty);
    }
    // The tap's hit holds the count the drops give back.
    scene_->holdBusy();
    scene_->clearDirty(engine::Vec2(5.0f, 5.0f));
    // The hold taken above is counted in these four, one for each drop, and the wait ends when all
    // have been given back.
    EXPECT_EQ(scene_->getBusyCount(), 4);
    ASSERT_TRUE(testsupport::runUntil([this] { return idle(); }, 10.0));
    for (const Target& t : targets) {
        SCOPED_TRACE(t.column);
        const FruitSprite* fruit = scene_->fruitAt(t.column, t.row);
        ASSERT_NE(fruit, nullptr);
        EXPECT_EQ(fruit->getID(), t.kindAfter);
        EXPECT_EQ(fruit->getQuantity(), t.quantityAfter);
        EXPECT_FALSE(fruit->iisDirty());
    }
    EXPECT_TRUE(scene_->boardDirty);
}

// A drop aims at a cell and looks at what stands there when it lands. If the fruit has gone, it
// makes a fruit of kind 5 with quantity 1 instead of changing the old one.
TEST_F(HazardTest, ADropOnACellEmptiedMeanwhileMakesANewWaterFruit) {
    forEachFruit([](FruitSprite& fruit, int, int) { fruit.setEffect(true); });
    FruitSprite* only = scene_->fruitAt(2, 3);
    // Leaving a single fruit free fixes the drop's random target at (2, 3), the slot emptied
    // below.
    only->setEffect(false);
    only->setID(1, true);
    scene_->holdBusy();
    scene_->clearDirty(engine::Vec2(0.0f, 0.0f));
    // Something else takes the fruit before the drop lands.
    scene_->fruitGrid[2][3] = nullptr;
    ASSERT_TRUE(testsupport::runUntil([this] { return idle(); }, 10.0));
    const FruitSprite* made = scene_->fruitAt(2, 3);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, only);
    EXPECT_EQ(made->getID(), 5);
    EXPECT_EQ(made->getQuantity(), 1);
}

}  // namespace
}  // namespace gameplaytest
