// The level's frame loop as a player sees it: fruits falling and landing, the curtain, rivers,
// the overlay rules, the destroy queue after a swipe, and the end of each turn.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/actions/ActionManager.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/label/Label.h"
#include "gameplay/GameScene.h"
#include "state/DatabaseController.h"
#include "support/gameplay/GameplayFixture.h"
#include "toolkit/WNodeCutted.h"

using engine::Vec2;

namespace {

// Rows run from top to bottom, so fruit(column, row) with row 0 is the top line. No three equal
// kinds stand in line, so the board rests as dealt. One ready move is in the bottom row: swapping
// columns 2 and 3 turns 4 4 5 4 into 4 4 4 5.
const char* const kBoard = "1 2 3 2\n5 4 1 3\n2 3 5 1\n4 4 5 4\n";

// Tests describe a small board as text, build it, and then step frames by hand. level_ is the
// board built last, and fruit() and centre() read from it, so fruit pointers taken before another
// build belong to the earlier board.
class FrameLoop : public GameplayFixture {
protected:
    // The default goal asks for 99 of kind 8, which kBoard does not hold, so a test is not ended
    // by a win it did not ask for.
    static StructInformationGamePlay record(std::vector<TaskGame> tasks = {TaskGame{2, 99, 0, 8}}) {
        StructInformationGamePlay r = leveldriver::TextGridLevel::defaultRecord();
        r.tasks = std::move(tasks);
        return r;
    }

    // Pass settle as false to see the level before its first frame, or to wait with a limit of
    // one's own. A failed build returns null, which the callers assert against.
    GameScene* build(const std::string& grid, const StructInformationGamePlay& r = record(), bool settle = true) {
        level_ = buildLevel(leveldriver::TextGridLevel(grid).record(r));
        if (level_ && settle) runUntilIdle();
        return level_;
    }

    FruitSprite* fruit(int column, int row) const { return level_->fruitAt(column, row); }
    Vec2 centre(int column, int row) const { return level_->positionOfCell(column, row); }

    // A fruit set falling from `above` points over its cell, as the gravity pass leaves it.
    FruitSprite* dropFrom(int column, int row, float above) {
        FruitSprite* f = fruit(column, row);
        // Up is positive y, so adding to the centre lifts the fruit. Its cell in the grid does not
        // change; the fruit merely has to travel back to it.
        f->setPosition(centre(column, row) + Vec2(0.0f, above));
        f->setMoving(true);
        f->setSpeed(700.0f);
        return f;
    }

    // Expects every fruit on the board still and on its cell's centre; returns how many there are.
    int expectFruitsAtRest() const {
        int fruits = 0;
        for (int c = 0; c < level_->columns(); ++c) {
            for (int r = 0; r < level_->rows(); ++r) {
                const FruitSprite* f = fruit(c, r);
                // Gaps are skipped without complaint, so a test that cares about lost fruits must
                // compare the returned count.
                if (!f) continue;
                ++fruits;
                EXPECT_FALSE(f->isMoving()) << c << "," << r;
                EXPECT_EQ(f->getPosition(), centre(c, r)) << c << "," << r;
            }
        }
        return fruits;
    }

    int callsOf(const std::string& prefix) const {
        // The cast is there because recorder() cannot be called on a const fixture; counting the
        // calls changes nothing.
        return static_cast<int>(const_cast<FrameLoop*>(this)->recorder().callsStartingWith(prefix).size());
    }

    GameScene* level_ = nullptr;
};

// ---- Falling and landing ----

TEST_F(FrameLoop, FallingFruitLandsOnItsCentreInTheFrameTheSpeedsGive) {
    struct Row {
        float above;
        int frame;
    };
    // The start speed is 700 points a second. With the gain of 2400 a second that the hole test
    // measures, a fruit has covered 129 points after nine frames and about 147 after ten, so a
    // drop of 130 lands in frame 10. A drop of 260 lies between 245 at frame 15 and about 267 at
    // frame 16.
    for (const Row row : {Row{130.0f, 10}, Row{260.0f, 16}}) {
        SCOPED_TRACE(row.above);
        ASSERT_NE(build(kBoard), nullptr);
        FruitSprite* f = dropFrom(1, 2, row.above);
        int frames = 0;
        // The cap turns a fruit that does not land into a failed frame count instead of an endless
        // loop.
        while (f->isMoving() && frames < 60) {
            testsupport::runFrames(1);
            ++frames;
        }
        EXPECT_EQ(frames, row.frame);
        // The last step overshoots, so this exact match shows that landing places the fruit on the
        // centre.
        EXPECT_EQ(f->getPosition(), centre(1, 2));
        EXPECT_TRUE(runUntilIdle());
    }
}

TEST_F(FrameLoop, FallingFruitIsHeldOneCellAboveAFruitStillFallingBelowIt) {
    struct Row {
        const char* name;
        int row;      // the falling fruit's target row
        bool landed;  // its landed flag
        bool held;
    };
    // The second and third rows each change one condition of the first: the landed flag, then the
    // target row. Holding needs both a landed flag and a row below the top.
    const Row rows[] = {
        {"middle row", 1, true, true},
        {"not landed before", 1, false, false},
        {"top row", 0, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(build(kBoard), nullptr);
        // Every hold needs its release before the wait for idle, since the busy count has to
        // return to where it was.
        level_->holdBusy();
        FruitSprite* below = dropFrom(1, row.row + 1, 100.0f);
        FruitSprite* falling = dropFrom(1, row.row, 50.0f);
        falling->activeQueue(row.landed);
        const float step = 700.0f / 60.0f;
        testsupport::runFrames(1);
        const float cell = level_->cellSize.height;
        if (row.held) {
            // With cells of 130 points, the lower fruit starts 30 points under the upper fruit's
            // centre (100 - 130) and ends the frame about 41.7 under it. One cell above that is
            // 88.3 over the centre, where a free fall would have reached 50 - 11.7 = 38.3. The
            // hold therefore pushes the upper fruit up to keep the two from overlapping.
            EXPECT_FLOAT_EQ(falling->getPositionY(), below->getPositionY() + cell);
        } else {
            EXPECT_NEAR(falling->getPositionY(), centre(1, row.row).y + 50.0f - step, 0.01f);
        }
        level_->releaseBusy();
        EXPECT_TRUE(runUntilIdle());
    }
}

TEST_F(FrameLoop, LandingMarksTheBoardChangedOnlyWhenTheFruitMoved) {
    // A height of 0 gives a fruit flagged as moving that is already on its centre. It must stop
    // like any other, yet leave the board unmarked.
    for (const float above : {0.0f, 40.0f}) {
        SCOPED_TRACE(above);
        ASSERT_NE(build(kBoard), nullptr);
        level_->holdBusy();
        FruitSprite* f = dropFrom(2, 2, above);
        ASSERT_TRUE(testsupport::runUntil([&] { return !f->isMoving(); }, 1.0));
        // Read before the hold is released, while the mark still speaks for this landing.
        EXPECT_EQ(level_->boardDirty, above > 0.0f);
        level_->releaseBusy();
        EXPECT_TRUE(runUntilIdle());
    }
}

// A hole whose entrance lies straight below its own exit, with too few fruits to fill the column:
// the fruits must come to rest, not ride through the hole for ever waiting for the gap to close.
TEST_F(FrameLoop, FruitsBelowAnExitFedByTheirOwnColumnComeToRest) {
    // Column 1 has its exit in row 1 and its entrance in row 4, with gaps in between. The grid
    // holds twelve fruits in fifteen cells, so a final count under twelve would mean that one got
    // lost in the hole.
    const char* grid =
        "1 2 3\n"
        "4 .e 5\n"
        "2 . 1\n"
        "3 . 4\n"
        "5 4i 2\n";
    // Settling is left to the next line, which allows more time and asserts the outcome.
    ASSERT_NE(build(grid, record(), false), nullptr);
    ASSERT_TRUE(runUntilIdle(20.0)) << board();
    const int fruits = expectFruitsAtRest();
    // Nothing stays inside the hole.
    EXPECT_EQ(level_->getHole(Vec2(1, 4), 1)->getUserObject(), nullptr);
    EXPECT_EQ(level_->getHole(Vec2(1, 1), 2)->getUserObject(), nullptr);
    EXPECT_GE(fruits, 12);
}

// The entrance's column is shut off above by a water tap and refills only by fruits sliding in
// from the column below the exit, which are the hole's own output: opening the entrance for the
// gap below the exit would send the same fruits round and round instead of letting them rest.
TEST_F(FrameLoop, FruitsSlidingFromAnExitIntoItsOwnEntranceColumnComeToRest) {
    // The underscores mark places without a cell. Of the twelve places left, the tap takes one,
    // which leaves eleven for ten fruits. The exit is at column 2, row 1 and the entrance at
    // column 1, row 5.
    const char* grid =
        "_ 1 2\n"
        "_ .t 3e\n"
        "_ . 5\n"
        "_ 1 2\n"
        "_ 3 4\n"
        "_ 5i 1\n";
    ASSERT_NE(build(grid, record(), false), nullptr);
    ASSERT_TRUE(runUntilIdle(20.0)) << board();
    // Ten fruits for eleven cells: none lost and none left inside the hole.
    EXPECT_EQ(expectFruitsAtRest(), 10) << board();
    EXPECT_EQ(level_->getHole(Vec2(1, 5), 1)->getUserObject(), nullptr);
    EXPECT_EQ(level_->getHole(Vec2(2, 1), 2)->getUserObject(), nullptr);
    // The slide fills the entrance's column; the one gap left is the exit's own cell.
    EXPECT_NE(fruit(1, 2), nullptr) << board();
    EXPECT_EQ(fruit(2, 1), nullptr) << board();
}

// ---- Curtain ----

TEST_F(FrameLoop, CurtainClosesRenewsTheBoardAndOpensWhateverTheBoardHeight) {
    // One board has four rows and the other seven. The same frame limits apply to both, so the
    // curtain's time must not grow with the height.
    for (const char* grid : {kBoard, "1 2 3 2\n5 4 1 3\n2 3 5 1\n4 4 5 4\n1 2 3 1\n3 1 2 3\n5 3 1 5\n"}) {
        SCOPED_TRACE(grid);
        ASSERT_NE(build(grid), nullptr);
        const int before = level_->getBusyCount();
        // The clip's height when fully open: with cells of 130 points, 670 for four rows and 1060
        // for seven.
        const float full = level_->rows() * level_->cellSize.height + 150.0f;
        // The hold and the flag are set as if a booster had started the curtain. The curtain gives
        // both back when it has opened, which is why no release follows and the count is compared
        // with the one taken before the hold.
        level_->holdBusy();
        level_->boosterBusy = true;
        level_->startCurtain();
        // The states run in order: 1 closes, 2 turns while the board is fully covered, 3 opens,
        // and 4 is the end.
        int closing = 0;
        while (level_->curtainState == 1 && closing < 40) {
            testsupport::runFrames(1);
            ++closing;
        }
        EXPECT_LE(closing, 25);
        EXPECT_EQ(level_->curtainState, 2);
        EXPECT_FLOAT_EQ(level_->boardClip->getRect().size.height, 0.0f);
        // Half the turn.
        testsupport::runFor(0.375);
        // A half turn of 180 degrees takes 0.75 seconds, about 4 degrees a frame, so the tolerance
        // of 5 allows for one frame either way.
        EXPECT_NEAR(level_->curtain->getRotation(), 90.0f, 5.0f);
        ASSERT_TRUE(testsupport::runUntil([&] { return level_->curtainState == 3; }, 1.0));
        // The rotation is set back to 0 before opening, so a later curtain starts from the same
        // angle.
        EXPECT_FLOAT_EQ(level_->curtain->getRotation(), 0.0f);
        int opening = 0;
        while (level_->curtainState == 3 && opening < 40) {
            testsupport::runFrames(1);
            ++opening;
        }
        EXPECT_LE(opening, 26);
        EXPECT_EQ(level_->curtainState, 4);
        EXPECT_FLOAT_EQ(level_->boardClip->getRect().size.height, full);
        EXPECT_EQ(level_->getBusyCount(), before);
        EXPECT_FALSE(level_->boosterBusy);
        testsupport::runFor(0.5);
        for (int tag : {1, 2}) EXPECT_EQ(level_->curtain->getChildByTag(tag)->getOpacity(), 0);
        EXPECT_TRUE(runUntilIdle());
    }
}

// ---- Rivers ----

TEST_F(FrameLoop, BoardWithoutRiversNeverCountsTowardsAWave) {
    ASSERT_NE(build(kBoard), nullptr);
    // Longer than two full countdowns of 2 seconds, so a timer that was running would have had to
    // start over by now.
    testsupport::runFor(5.0);
    EXPECT_FLOAT_EQ(level_->riverWaveTimer, 2.0f);
}

TEST_F(FrameLoop, WaterTapBesideARiverIsSweptAndCountedOnce) {
    // The tap of kind 9 sits in the corner with the river cell to its right. The board is not
    // settled first, because the times below count from the first frame.
    ASSERT_NE(build("9 1r> 2 3\n5 4 1 3\n2 3 5 1\n4 4 5 4\n", record({TaskGame{2, 5, 0, 9}}), false), nullptr);
    // Taken before the sweep, since the cell no longer leads to it afterwards.
    FruitSprite* tap = fruit(0, 0);
    // The sweep takes 1.3 s; gravity waits 1.5 s.
    testsupport::runFor(1.4);
    EXPECT_EQ(fruit(0, 0), nullptr);
    EXPECT_TRUE(tap->isDestroy());
    EXPECT_EQ(level_->tasks[0]->progress, 1);
    // A board with a river counts down to its next waves.
    EXPECT_NEAR(level_->riverWaveTimer, 2.0f - 1.4f, 0.05f);
    EXPECT_TRUE(runUntilIdle());
    // Checked a second time because the tap must not be counted again when the board settles. The
    // statistics entry pairs the kind with its count: 9, once.
    EXPECT_EQ(level_->tasks[0]->progress, 1);
    ASSERT_EQ(level_->fruitStatistics.size(), 1u);
    EXPECT_EQ(level_->fruitStatistics[0], Vec2(9.0f, 1.0f));
}

// ---- Overlay rules ----

TEST_F(FrameLoop, DirtOverlaySoilsACleanFruitOnceAndThenLeavesItAlone) {
    ASSERT_NE(build("1 2 3 2\n5m 4 1 3\n2 3 5 1\n4 4 5 4\n"), nullptr);
    FruitSprite* f = fruit(0, 1);
    EXPECT_TRUE(f->iisDirty());
    // Lets what the soiling started run its first frames before the quiet stretch is measured.
    testsupport::runFrames(2);
    auto* actions = engine::Director::getInstance()->getActionManager();
    for (int frame = 0; frame < 30; ++frame) {
        testsupport::runFrames(1);
        // A rule that soiled the fruit again would start an action on the fruit or its body, so
        // none may run in any of the thirty frames.
        EXPECT_EQ(actions->runningActionCount(f), 0u);
        EXPECT_EQ(actions->runningActionCount(f->getBody()), 0u);
    }
    EXPECT_TRUE(f->iisDirty());
}

TEST_F(FrameLoop, OverlayRulesWaitForLandingWhileTheFruitTimersRunOn) {
    ASSERT_NE(build("1 2 3 2\n5m 4 1 3\n2 3 5 1\n4 4 5 4\n"), nullptr);
    level_->holdBusy();
    FruitSprite* f = fruit(0, 1);
    // Cleaned by hand so that the overlay has something to do again once the fruit lands.
    f->setDirtyy(false);
    dropFrom(0, 1, 260.0f);
    f->setDelayBonusScore(0.05f);
    // Six frames are 0.1 seconds: past the 0.05 second bonus delay, but well short of the sixteen
    // frames a drop of 260 takes. The fruit's timer has therefore fired while the overlay rule
    // still waits.
    testsupport::runFrames(6);
    ASSERT_TRUE(f->isMoving());
    EXPECT_FALSE(f->iisDirty());
    EXPECT_TRUE(f->isZoom());
    ASSERT_TRUE(testsupport::runUntil([&] { return !f->isMoving(); }, 1.0));
    testsupport::runFrames(1);
    EXPECT_TRUE(f->iisDirty());
    level_->releaseBusy();
    EXPECT_TRUE(runUntilIdle());
}

TEST_F(FrameLoop, SpreadingOverlayCoversOnlyFruitsArrivedThisTurnAndReArmsItsCover) {
    // Built fruits carry the turn stamp the level starts with: they have arrived this turn.
    ASSERT_NE(build("1s 2 3 2\n5 4 1 3\n2 3 5 1\n4 4 5 4\n", record(), false), nullptr);
    FruitSprite* earlier = fruit(0, 0);
    // Two frames are enough for the overlay to add its cover. The board was not settled, so the
    // turn stamp has not moved on and the fruit still counts as new.
    testsupport::runFrames(2);
    CellSprite* cover = earlier->getEffect();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getID(), 4);
    EXPECT_TRUE(earlier->isStack() || cover->getType() == 2);

    // Broken, it comes back with its hit points and plays its frames backwards.
    cover->destroySprite(true);
    // Together with the destroy mark, no hit points and a running effect describe a cover that is
    // just breaking. The next frame must turn that around instead of letting the cover go.
    cover->setHeal(0);
    cover->setEffectRunning(true);
    testsupport::runFrames(1);
    EXPECT_FALSE(cover->isDestroy());
    EXPECT_EQ(cover->getHeal(), 1);
    ASSERT_TRUE(testsupport::runUntil([&] { return !cover->getEffectRunning(); }, 1.0));
    EXPECT_EQ(cover->getID(), 4);

    // A fruit from an earlier turn is left uncovered.
    ASSERT_NE(build("1 2 3 2\n5s 4 1 3\n2 3 5 1\n4 4 5 4\n", record(), false), nullptr);
    FruitSprite* old = fruit(0, 1);
    // The stamp is kept on the body, not on the outer sprite. One step away from the level's value
    // is enough to count as another turn.
    if (FruitSprite* body = old->getBody()) body->setCurrentRound(level_->roundStamp + 1);
    testsupport::runFrames(5);
    EXPECT_EQ(old->getEffect(), nullptr);
}

// ---- Destroy queue ----

TEST_F(FrameLoop, PlainRunOfThreeCountsScoresAndSpendsOneMove) {
    StructInformationGamePlay r = record({TaskGame{2, 50, 0, 1}});
    r.type = {6, 7};
    r.limit = {0, 0};
    ASSERT_NE(build("1 1 2 1\n2 3 4 5\n3 4 5 2\n4 2 3 4\n", r), nullptr);
    const int moves = level_->movesLeft;
    // Swapping columns 2 and 3 turns the top row 1 1 2 1 into 1 1 1 2, a run of exactly three.
    swipe(2, 0, SwipeDirection::Right);
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(level_->tasks[0]->progress, 3);
    ASSERT_FALSE(level_->fruitStatistics.empty());
    EXPECT_EQ(level_->fruitStatistics[0], Vec2(1.0f, 3.0f));
    // Three fruits at 400 each. The label shows a quarter of the inner score, hence 300, the same
    // rule the result box follows.
    EXPECT_EQ(level_->score, 1200);
    EXPECT_EQ(level_->resultScore, 1200);
    EXPECT_EQ(level_->scoreLabel->getString(), "300");
    EXPECT_EQ(level_->movesLeft, moves - 1);
    EXPECT_TRUE(level_->inputReady);
    // The run was in the top row, so filled cells here show that new fruits came in.
    for (int c = 0; c < 4; ++c) EXPECT_NE(fruit(c, 0), nullptr);
}

TEST_F(FrameLoop, RunOfFourMergesIntoItsPivotWithoutCounting) {
    ASSERT_NE(build("1 1 2 1\n2 3 1 5\n3 4 5 2\n4 2 3 4\n", record({TaskGame{2, 50, 0, 1}})), nullptr);
    // Moving the 2 down lifts the 1 below it and completes the top row as 1 1 1 1.
    swipe(2, 0, SwipeDirection::Down);
    ASSERT_TRUE(runUntilIdle());
    int pivots = 0;
    // The whole board is searched, so the test does not depend on where the pivot ends up. Exactly
    // one level 2 fruit may exist, and its quantity records the four that went into it.
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (fruit(c, r) && fruit(c, r)->getID() == 1 && fruit(c, r)->getLevel() == 2) {
                ++pivots;
                EXPECT_EQ(fruit(c, r)->getQuantity(), 4);
            }
        }
    }
    EXPECT_EQ(pivots, 1);
    // Fruits that merge into a pivot are not destroyed for the goal, so the task stays at 0.
    EXPECT_EQ(level_->tasks[0]->progress, 0);
    EXPECT_EQ(level_->getBusyCount(), 0);
}

TEST_F(FrameLoop, QueuedFruitsThatSurviveStayOnTheBoard) {
    ASSERT_NE(build("1c1 2 3 2\n5 4 1 3\n2 3 5 1\n4 4 5 4\n"), nullptr);
    // A covered fruit loses its cover.
    FruitSprite* covered = fruit(0, 0);
    // Pushed straight into the queue, so no swipe or run takes part.
    level_->destroyQueue.push_back(covered);
    // A fruit with a second life survives at its target level.
    FruitSprite* tough = fruit(2, 1);
    tough->setHeal(2);
    tough->setTempleLevel(3);
    level_->destroyQueue.push_back(tough);
    // The second life is checked after two frames, before the rest of the turn can touch the
    // fruit. The cover takes longer and is checked once the board is idle.
    testsupport::runFrames(2);
    EXPECT_EQ(fruit(2, 1), tough);
    EXPECT_EQ(tough->getLevel(), 3);
    EXPECT_FALSE(tough->isDestroy());
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(fruit(0, 0), covered);
    EXPECT_EQ(covered->getEffect(), nullptr);
    EXPECT_FALSE(covered->isStack());
    EXPECT_TRUE(level_->destroyQueue.empty());
}

TEST_F(FrameLoop, UpgradedKindEightPlaysItsAnimationAndDiesLater) {
    // The cell marked 8/2 holds kind 8 at level 2.
    ASSERT_NE(build("1 2 3 2\n5 8/2 1 3\n2 3 5 1\n4 4 5 4\n"), nullptr);
    FruitSprite* f = fruit(1, 1);
    f->setDelayDestroy(0.01f);
    bool upgraded = false;
    ASSERT_TRUE(testsupport::runUntil(
        [&] {
            // Level 3 is a passing state, so it is remembered when seen. The cell is compared with
            // f first: once the fruit has left the board, the comparison fails and f is not read
            // again.
            upgraded = upgraded || (fruit(1, 1) == f && f->getLevel() == 3 && level_->getBusyCount() > 0);
            return fruit(1, 1) != f;
        },
        5.0));
    EXPECT_TRUE(upgraded);
    EXPECT_TRUE(runUntilIdle());
}

// ---- End of turn ----

TEST_F(FrameLoop, IdleTurnEndShowsTheGuideFindsAMoveAndHintsAfterThreeSeconds) {
    StructInformationGamePlay guided = record();
    // Step 0 points at the first guide entry. It highlights three cells of the bottom row and asks
    // for the swap of columns 2 and 3, which completes 4 4 4.
    guided.focusCount = 0;
    guided.focus[0] = {LevelPoint{0, 3}, LevelPoint{1, 3}, LevelPoint{2, 3}};
    guided.swap[0] = {LevelPoint{2, 3}, LevelPoint{3, 3}};
    ASSERT_NE(build(kBoard, guided, false), nullptr);
    EXPECT_TRUE(testsupport::runUntil([&] { return level_->guideShown; }, 5.0));

    struct Row {
        int guideStep;
        bool hint;
    };
    // Step 2 still belongs to the guide, so no hint may appear. From step 3 on, idle time brings
    // one.
    for (const Row row : {Row{2, false}, Row{3, true}}) {
        SCOPED_TRACE(row.guideStep);
        StructInformationGamePlay r = record();
        r.focusCount = row.guideStep;
        ASSERT_NE(build(kBoard, r), nullptr);
        // Cleared so that the next frame has to run the end of turn and open input again.
        level_->inputReady = false;
        testsupport::runFrames(1);
        EXPECT_TRUE(level_->inputReady);
        // Drops any hint left from settling, so the 3.2 seconds measure a fresh wait of three.
        level_->clearSuggest();
        testsupport::runFor(3.2);
        EXPECT_EQ(level_->hintShown, row.hint);
    }
}

TEST_F(FrameLoop, TurnStampAdvancesOncePerIdlePeriodAfterHalfASecond) {
    ASSERT_NE(build(kBoard), nullptr);
    level_->clearSuggest();
    // Marks the idle period as not yet counted. The stamp then has to hold at 0.45 seconds, step
    // by one before 0.55, and stay there for two more seconds.
    level_->roundCounted = false;
    const std::uint8_t start = level_->roundStamp;
    testsupport::runFor(0.45);
    EXPECT_EQ(level_->roundStamp, start);
    testsupport::runFor(0.1);
    // The stamp is a byte, so the sum needs the cast: a start of 255 has to compare equal to 0,
    // not 256.
    EXPECT_EQ(level_->roundStamp, static_cast<std::uint8_t>(start + 1));
    testsupport::runFor(2.0);
    EXPECT_EQ(level_->roundStamp, static_cast<std::uint8_t>(start + 1));
}

// Running out of moves ends the level in both rows, and the full task decides between win and
// loss. While a result box is shown the level is already over, but the request waits. Once the box
// is gone, a second of frames may bring exactly one request.
TEST_F(FrameLoop, ResultIsAskedForOnceAndWaitsForAShownResultBox) {
    struct Row {
        const char* name;
        bool won;
        const char* call;
    };
    const Row rows[] = {
        {"lost", false, "hook processShowResult false true"},
        {"won", true, "hook processShowResult true true"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(build(kBoard, record({TaskGame{2, 5, 0, 8}})), nullptr);
        // Set for both rows so the outcome shows: a loss clears the flag and a win leaves it.
        DatabaseController::getInstance()->setNexting(true);
        recorder().clearCalls();
        recorder().resultBoxShown = true;
        if (row.won) level_->tasks[0]->progress = 5;
        level_->movesLeft = 0;
        testsupport::runFor(1.0);
        EXPECT_EQ(callsOf("hook processShowResult"), 0);
        EXPECT_TRUE(level_->levelOver);
        recorder().resultBoxShown = false;
        testsupport::runFor(1.0);
        const auto calls = recorder().callsStartingWith("hook processShowResult");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], row.call);
        EXPECT_EQ(level_->resultShown, 1);
        EXPECT_EQ(DatabaseController::getInstance()->getNexting(), row.won);
    }
}

TEST_F(FrameLoop, RabbitLevelWithoutFruitTasksShowsNoRabbit) {
    // The level asks for an animal, but its one task is kind 3 and not a fruit task. The log is
    // checked too, so that even an attempt to show the rabbit is noticed.
    StructInformationGamePlay r = record({TaskGame{3, 5, 0, 1}});
    r.animal = 1;
    r.focusCount = 3;
    ASSERT_NE(build(kBoard, r), nullptr);
    testsupport::runFor(1.0);
    EXPECT_EQ(level_->rabbit, nullptr);
    EXPECT_EQ(logLinesContaining("showRabbit"), 0);
    EXPECT_EQ(logLinesContaining("getVecRandom"), 0);
}

// ---- Rendering ----

TEST_F(FrameLoop, PlayDoesNotDependOnRendering) {
    // Plays one fixed scenario and returns all that can be compared as text: board, score, moves,
    // task progress and every recorded call in order.
    auto play = [&](bool render) {
        engine::Director::getInstance()->setRenderEnabled(render);
        // Seeded before the build, so that both plays draw the same numbers from the shared
        // generator from the first frame on.
        engine::Random::shared().seed(5489);
        recorder().clearCalls();
        // EXPECT is used because ASSERT returns without a value and cannot stand in a lambda that
        // returns a string.
        EXPECT_NE(build("1 1 2 1 3\n2 3 1/2 5 2\n3 2/2 5 2 1\n4 2 3 4 5\n1 3 4 1 2\n",
                        record({TaskGame{2, 50, 0, 1}, TaskGame{2, 50, 0, 2}}), false),
                  nullptr);
        FruitSprite* cross = fruit(2, 1);
        // Direction and target are given by hand, since no swipe sets them. Two upgraded fruits go
        // off in one turn, so many effects overlap.
        cross->setDirection(Vec2(1, 1));
        level_->destroyQueue.push_back(cross);
        FruitSprite* spinner = fruit(1, 2);
        spinner->setDirection(Vec2(1, 0));
        spinner->setUserObject(fruit(2, 2));
        level_->destroyQueue.push_back(spinner);
        EXPECT_TRUE(runUntilIdle());
        std::string state = board() + " score " + std::to_string(level_->score) + " moves " +
                            std::to_string(level_->movesLeft);
        for (const auto& task : level_->tasks) state += " " + std::to_string(task->progress);
        for (const auto& call : recorder().calls()) state += "\n" + call;
        return state;
    };
    const std::string rendered = play(true);
    const std::string headless = play(false);
    EXPECT_EQ(rendered, headless);
    // The director is shared by the whole test program, so rendering is turned back on for later
    // tests. An EXPECT above does not leave the function, so this line is reached on a mismatch
    // too.
    engine::Director::getInstance()->setRenderEnabled(true);
}

}  // namespace

namespace {

// ---- Swaps through touches ----

TEST_F(FrameLoop, ValidSwapBringsBothPicturesOverAndQueuesTheRun) {
    ASSERT_NE(build("1 1 2 1\n2 3 4 5\n3 4 5 2\n4 2 3 4\n", record({TaskGame{2, 50, 0, 1}})), nullptr);
    const int moves = level_->movesLeft;
    swipe(2, 0, SwipeDirection::Right);
    ASSERT_EQ(level_->swapFruitsMoving, 2);
    FruitSprite* left = fruit(2, 0);
    FruitSprite* right = fruit(3, 0);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    int frames = 0;
    // Each frame covers 13.3 points: 120 after nine and 133 after ten, so the tenth completes the
    // 130.
    while (level_->swapFruitsMoving > 0 && frames < 30) {
        testsupport::runFrames(1);
        ++frames;
    }
    // One cell of 130 points at 800 points per second.
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(level_->swapFruitsMoving, 0);
    // The move is spent by the time both pictures arrive, before the run has been cleared.
    EXPECT_EQ(level_->movesLeft, moves - 1);
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(level_->tasks[0]->progress, 3);
}

TEST_F(FrameLoop, InvalidSwapGoesOverAndBackAndSpendsNoMove) {
    const char* grid = "1 2 3 2\n5 4 1 3\n2 3 5 1\n4 4 5 4\n";
    ASSERT_NE(build(grid), nullptr);
    const std::string before = board();
    const int moves = level_->movesLeft;
    // The top row would become 2 1 3 2, which makes no run in any direction, so the pair has to
    // return.
    swipe(0, 0, SwipeDirection::Right);
    testsupport::runFrames(1);
    // Proves that the swap began; without it, a swipe that was ignored would pass the unchanged
    // board below.
    EXPECT_TRUE(level_->boardMoving);
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(board(), before);
    EXPECT_EQ(level_->movesLeft, moves);
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            FruitSprite* f = fruit(c, r);
            ASSERT_NE(f, nullptr);
            // The bodies carry out the swap motion, so their positions, not the fruits' own, show
            // that the pictures came all the way back.
            EXPECT_EQ(f->getBody()->getPosition(), centre(c, r));
        }
    }
}

// ---- Help page ----

class HelpPage : public FrameLoop {
protected:
    // The option is needed before the level is built, so it is supplied through the world rather
    // than set on level_.
    leveldriver::WorldOptions worldOptions() const override {
        leveldriver::WorldOptions options;
        options.helpMode = true;
        return options;
    }
};

TEST_F(HelpPage, AfterTheGuidedSequenceTheCurtainBringsTheTutorialBack) {
    // No tasks are given, so no goal can end the page. The guide entry is the same bottom row swap
    // as in the end of turn test.
    StructInformationGamePlay r = record({});
    r.focusCount = 0;
    r.focus[0] = {LevelPoint{0, 3}, LevelPoint{1, 3}, LevelPoint{2, 3}};
    r.swap[0] = {LevelPoint{2, 3}, LevelPoint{3, 3}};
    ASSERT_NE(build(kBoard, r, false), nullptr);
    ASSERT_TRUE(level_->helpMode);
    ASSERT_TRUE(testsupport::runUntil([&] { return level_->guideShown; }, 5.0));
    // Taken while the guide is showing, as the state the curtain has to restore.
    const std::string tutorial = board();

    // The guided moves are over.
    level_->guideShown = false;
    level_->guideStep = 2;
    // The level stops its own frame loop when the sequence is over, and one busy hold covers the
    // pause.
    ASSERT_TRUE(testsupport::runUntil([&] { return !level_->isScheduled(GameScene::UPDATE_GAME_KEY); }, 2.0));
    EXPECT_EQ(level_->getBusyCount(), 1);
    // The pause lasts about a second: still no curtain at 0.9, but closing by 1.1, with the frame
    // loop running again to drive it.
    testsupport::runFor(0.9);
    EXPECT_EQ(level_->curtainState, 0);
    testsupport::runFor(0.2);
    EXPECT_EQ(level_->curtainState, 1);
    EXPECT_TRUE(level_->isScheduled(GameScene::UPDATE_GAME_KEY));
    ASSERT_TRUE(testsupport::runUntil([&] { return level_->curtainState == 4; }, 3.0));
    // Back at step 0, so the guide appears again by itself and the sequence can repeat.
    EXPECT_EQ(level_->guideStep, 0);
    EXPECT_EQ(level_->getBusyCount(), 0);
    EXPECT_TRUE(testsupport::runUntil([&] { return level_->guideShown; }, 5.0));
    EXPECT_EQ(board(), tutorial);
}

}  // namespace

namespace {

// ---- Holes ----

TEST_F(FrameLoop, FruitThroughAHoleSpeedsUpComesOutAboveTheExitAndLandsBelowIt) {
    // In column 0 the entrance is in row 1 and the exit in row 3, with no cell between them. The
    // exit's own cell starts empty, so the way to fill it is through the hole.
    ASSERT_NE(build("1 2 3\n4i 5 1\n_ 4 5\n.e 1 2\n3 2 4\n5 3 1\n", record(), false), nullptr);
    CellSprite* entrance = level_->getHole(Vec2(0, 1), 1);
    CellSprite* exit = level_->getHole(Vec2(0, 3), 2);
    ASSERT_NE(entrance, nullptr);
    ASSERT_NE(exit, nullptr);
    FruitSprite* travelling = nullptr;
    float lastSpeed = 0.0f;
    // Starts true and drops on the first wrong gain; the two flags below work the other way and
    // remember a single sighting.
    bool sped = true;
    bool cameOutAbove = false;
    bool filledEarly = false;
    ASSERT_TRUE(testsupport::runUntil(
        [&] {
            // While a fruit is in the hole, the entrance holds it as its user object. The cast
            // gives null when there is none.
            auto* inHole = dynamic_cast<FruitSprite*>(entrance->getUserObject());
            if (inHole) {
                // Speeds are compared between two frames of the same fruit, so its first sighting
                // is skipped. The expected gain is 2400 / 60 = 40 points a second per frame.
                if (travelling == inHole && lastSpeed > 0.0f) {
                    sped = sped && std::abs(inHole->getSpeed() - lastSpeed - 2400.0f / 60.0f) < 0.01f;
                }
                travelling = inHole;
                lastSpeed = inHole->getSpeed();
            }
            if (travelling && exit->getUserObject() == travelling) {
                // One cell above the exit is where the fruit reappears. It is there for a moment
                // only, so the sighting is kept.
                cameOutAbove = cameOutAbove || travelling->getPosition() == exit->getPosition() +
                                                                             Vec2(0.0f, level_->cellSize.height);
            }
            // Nothing slides in sideways while the cell waits for the fruit from the hole.
            if (fruit(0, 3) && fruit(0, 3) != travelling) filledEarly = true;
            // Ends when the very fruit seen in the hole rests in the exit's cell; another fruit
            // landing there would not do.
            return travelling && fruit(0, 3) == travelling && !travelling->isMoving();
        },
        10.0));
    EXPECT_TRUE(sped);
    EXPECT_TRUE(cameOutAbove);
    EXPECT_FALSE(filledEarly);
    EXPECT_EQ(travelling->getPosition(), centre(0, 3));
    EXPECT_TRUE(runUntilIdle());
}

}  // namespace
