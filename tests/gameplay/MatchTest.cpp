// Runs, shapes and scores, the group a match check queues, the move search and the reshuffle.
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "toolkit/WNodeCutted.h"
#include "gameplay/GameScene.h"
#include "tests/gameplay/BoardRulesFixture.h"

using engine::Vec2;

namespace {

// Boards are written as text, one line per row with row 0 first, and cells are addressed as
// (column, row). "1/2" is kind 1 at level 2, "c3" marks a covered cell, "d" a dirty fruit and "."
// an empty cell.
class MatchTest : public BoardRulesFixture {};

// One board, the cell to start from and what the run functions must return there. The sizes are
// run lengths including the start cell, and 0 stands for a line shorter than three.
struct RunCase {
    const char* name;
    const char* grid;
    int column;
    int row;
    bool strict;
    size_t horizontal;
    size_t vertical;
    int level;
    int score;
    // On a board copy, where stamps and covers play no part.
    size_t copyHorizontal;
    size_t copyVertical;
    // Runs after the board is built, for states the grid text cannot express. A nullptr leaves the
    // function empty, which the loop tests before calling it.
    std::function<void(GameScene&)> tweak;
};

TEST_F(MatchTest, RunsShapesAndScoresFollowTheBoard) {
    // In the rows with four or more, the score is a bonus plus the run lengths. A horizontal four
    // gives 20 + 4, a vertical four 10 + 4, five in a row 40 + 5, and the cross 30 + 4 + 3, where
    // the shared cell counts in both runs. A plain three scores 3, and without a run the level is
    // still 1 and the score 0.
    const RunCase cases[] = {
        {"row of three", "1 1 1 2 3\n2 3 4 5 6\n3 4 5 6 7", 1, 0, false, 3, 0, 1, 3, 3, 0, nullptr},
        {"horizontal four", "1 1 1 1 3\n2 3 4 5 6\n3 4 5 6 7", 0, 0, false, 4, 0, 2, 24, 4, 0, nullptr},
        {"vertical four", "1 2 3\n1 3 4\n1 4 5\n1 5 6", 0, 1, false, 0, 4, 3, 14, 0, 4, nullptr},
        {"row of four crossing a column of three", "2 1 3 4\n1 1 1 1\n3 1 4 5", 1, 1, false, 4, 3, 4, 37, 4, 3,
         nullptr},
        {"five in a row", "1 1 1 1 1\n2 3 4 5 6\n3 4 5 6 7", 2, 0, false, 5, 0, 5, 45, 5, 0, nullptr},
        {"kind 9 never runs", "9 9 9 2 3\n2 3 4 5 6\n3 4 5 6 7", 0, 0, false, 0, 0, 1, 0, 0, 0, nullptr},
        {"kind 8 of mixed levels", "8 8/2 8 2 3\n2 3 4 5 6\n3 4 5 6 7", 0, 0, false, 0, 0, 1, 0, 0, 0, nullptr},
        {"kind 8 of one level", "8/2 8/2 8/2 2 3\n2 3 4 5 6\n3 4 5 6 7", 0, 0, false, 3, 0, 1, 3, 3, 0, nullptr},
        {"strict, covered middle of five, from the left", "1 1 1c3 1 1\n2 3 4 5 6\n3 4 5 6 7", 0, 0, true, 0, 0, 1,
         0, 5, 0, nullptr},
        {"strict, covered middle of five, from the right", "1 1 1c3 1 1\n2 3 4 5 6\n3 4 5 6 7", 4, 0, true, 0, 0, 1,
         0, 5, 0, nullptr},
        {"loose, covered middle of five", "1 1 1c3 1 1\n2 3 4 5 6\n3 4 5 6 7", 0, 0, false, 5, 0, 5, 45, 5, 0,
         nullptr},
        {"a fruit with another stamp", "1 1 1 2 3\n2 3 4 5 6\n3 4 5 6 7", 0, 0, false, 0, 0, 1, 0, 3, 0,
         [](GameScene& s) { s.fruitAt(2, 0)->setIndexCheck(static_cast<unsigned char>(s.frameStamp + 1)); }},
        {"a position without a fruit", "1 . 1 2 3\n2 3 4 5 6\n3 4 5 6 7", 1, 0, false, 0, 0, 1, 0, 0, 0, nullptr},
    };
    StructInformationGamePlay record = leveldriver::TextGridLevel::defaultRecord();
    record.type.clear();  // nothing drops into the empty cell
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene* scene = buildRules(c.grid, record);
        ASSERT_NE(scene, nullptr);
        if (c.tweak) c.tweak(*scene);
        // The result has two entries even when nothing matches: index 0 is the horizontal run,
        // index 1 the vertical one. With strict set, a covered fruit cuts the run: in "1 1 1c3 1
        // 1" two fruits remain on either side, too few to match, while the loose search finds all
        // five.
        const RunList runs = scene->getRelative(c.column, c.row, c.strict);
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0].size(), c.horizontal);
        EXPECT_EQ(runs[1].size(), c.vertical);
        EXPECT_EQ(scene->getLevel(runs), c.level);
        EXPECT_EQ(scene->getScore(runs), c.score);
        // The copy must still find the five across a covered fruit and the three with a foreign
        // stamp, so its results are listed separately from those on the live board.
        const RunList onCopy = scene->getRelativeInMap(c.column, c.row, scene->getMapInfo());
        EXPECT_EQ(onCopy[0].size(), c.copyHorizontal);
        EXPECT_EQ(onCopy[1].size(), c.copyVertical);
    }
}

TEST_F(MatchTest, ARunListsThePivotThenItsLeftThenItsRightSide) {
    GameScene* scene = buildRules("2 1 1 1 1\n3 4 5 6 7");
    ASSERT_NE(scene, nullptr);
    const RunList runs = scene->getRelative(2, 0, false);
    // Both sides are listed from the pivot outwards. Here the left side ends at column 1, since
    // column 0 holds kind 2, and the right side runs on through columns 3 and 4.
    const std::vector<Vec2> expected = {cellOf(2, 0), cellOf(1, 0), cellOf(3, 0), cellOf(4, 0)};
    EXPECT_EQ(runs[0], expected);
    EXPECT_TRUE(runs[1].empty());
}

// The queue marks of each fruit of a group, after one match check.
struct QueuedFruit {
    bool queued = false;
    bool exploreAround = false;
    int templeLevel = 0;
    int heal = 0;
    int level = 0;
    bool dirty = false;
    const FruitSprite* boss = nullptr;
    const engine::RefCounted* userObject = nullptr;
    Vec2 direction;
};

// An empty cell gives the default marks, with queued false, so a fruit that has gone missing fails
// the expectations instead of crashing.
QueuedFruit marksOf(GameScene& scene, int column, int row) {
    QueuedFruit q;
    FruitSprite* f = scene.fruitAt(column, row);
    if (!f) return q;
    q.queued = scene.destroyQueue.contains(f);
    q.exploreAround = f->getExploreAround();
    q.templeLevel = f->getTempleLevel();
    q.heal = f->getHeal();
    q.level = f->getLevel();
    q.dirty = f->iisDirty();
    q.boss = f->getFruitBoss();
    q.userObject = f->getUserObject();
    q.direction = f->getDirection();
    return q;
}

TEST_F(MatchTest, ASwapThatMakesAHorizontalFourQueuesItsFourFruitsIntoThePivot) {
    GameScene* scene = buildRules("1 1 1 1 3\n2 3 4 5 6\n3 4 5 6 7");
    ASSERT_NE(scene, nullptr);
    // Stands in for a finished exchange by the player. The check starts from these cells, which
    // makes (3, 0) the pivot although it is the end of the run; the list is emptied afterwards so
    // that the next check is an ordinary one.
    scene->swapCells = {cellOf(3, 0), cellOf(3, 1)};
    EXPECT_TRUE(scene->checkAllMap());
    EXPECT_TRUE(scene->swapCells.empty());
    EXPECT_EQ(scene->destroyQueue.size(), 4u);
    FruitSprite* pivot = scene->fruitAt(3, 0);
    const QueuedFruit p = marksOf(*scene, 3, 0);
    EXPECT_TRUE(p.queued);
    EXPECT_FALSE(p.exploreAround);
    // The pivot is queued with the others but marked differently: it carries the upgrade and heal
    // 2 and does not explore around. The other three do explore, and name the pivot both as boss
    // and as user object.
    EXPECT_EQ(p.templeLevel, 2);
    EXPECT_EQ(p.heal, 2);
    EXPECT_EQ(p.direction, Vec2(0, 1));
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        const QueuedFruit q = marksOf(*scene, c, 0);
        EXPECT_TRUE(q.queued);
        EXPECT_TRUE(q.exploreAround);
        EXPECT_EQ(q.boss, pivot);
        EXPECT_EQ(q.userObject, pivot);
        EXPECT_EQ(q.direction, Vec2(0, 1));
    }
}

// The temple level is not simply the result of getLevel. For these same shapes getLevel gives 4
// for the cross and 5 for the five, and the pivot gets 3 and 4, whereas a horizontal four has 2 in
// both places.
TEST_F(MatchTest, ACrossAndFiveInARowUpgradeFurtherAndACrossFiresBothWays) {
    struct Case {
        const char* grid;
        Vec2 pivot;
        int templeLevel;
        Vec2 direction;
    } cases[] = {
        {"2 1 3 4\n1 1 1 1\n3 1 4 5\n4 5 6 7", cellOf(1, 1), 3, Vec2(1, 1)},
        {"1 1 1 1 1\n2 3 4 5 6\n3 4 5 6 7", cellOf(2, 0), 4, Vec2(0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        GameScene* scene = buildRules(c.grid);
        ASSERT_NE(scene, nullptr);
        // Naming one cell fixes the pivot, so the marks are read from a known fruit: the crossing
        // point in the first case, the middle of the row in the second.
        scene->swapCells = {c.pivot};
        EXPECT_TRUE(scene->checkAllMap());
        const QueuedFruit p = marksOf(*scene, static_cast<int>(c.pivot.x), static_cast<int>(c.pivot.y));
        EXPECT_EQ(p.templeLevel, c.templeLevel);
        EXPECT_EQ(p.heal, 2);
        EXPECT_EQ(p.direction, c.direction);
    }
}

// Four in a row would normally upgrade the pivot. The dirty fruit at column 2 cancels that: the
// level 2 fruit at column 1 drops to level 1, all four turn dirty with heal 1, and the pivot
// explores around like the rest because nothing is left to merge into.
TEST_F(MatchTest, ADirtyFruitInTheRunMakesTheWholeGroupDirtyAtLevelOneWithoutBoss) {
    GameScene* scene = buildRules("1 1/2 1d 1 3\n2 3 4 5 6\n3 4 5 6 7");
    ASSERT_NE(scene, nullptr);
    scene->swapCells = {cellOf(3, 0)};
    EXPECT_TRUE(scene->checkAllMap());
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const QueuedFruit q = marksOf(*scene, c, 0);
        EXPECT_TRUE(q.queued);
        EXPECT_TRUE(q.dirty);
        EXPECT_EQ(q.level, 1);
        EXPECT_EQ(q.heal, 1);
        EXPECT_EQ(q.templeLevel, 1);
        EXPECT_EQ(q.boss, nullptr);
        EXPECT_TRUE(q.exploreAround);
    }
}

TEST_F(MatchTest, ASwapWithoutAMatchEndsTheCheckAndLeavesOtherMatchesAlone) {
    GameScene* scene = buildRules("1 1 1 4 3\n2 3 4 5 6\n3 4 5 6 7");
    ASSERT_NE(scene, nullptr);
    // The exchanged cells hold kinds 3 and 4 and form no run, while the top row already has three
    // of kind 1. As long as swapped cells are listed they alone decide the check, so it answers
    // false and queues nothing.
    scene->swapCells = {cellOf(0, 2), cellOf(1, 2)};
    EXPECT_FALSE(scene->checkAllMap());
    EXPECT_TRUE(scene->swapCells.empty());
    EXPECT_EQ(scene->destroyQueue.size(), 0u);
    // Without a swap, the next check finds the match.
    EXPECT_TRUE(scene->checkAllMap());
    EXPECT_EQ(scene->destroyQueue.size(), 3u);
}

TEST_F(MatchTest, MergingGroupsGoToTheMergeInsteadOfTheQueue) {
    // Two ways into a merge: three fruits of kind 8, and a run of ordinary fruits that contains a
    // level 2 one. The check still answers true, so an empty queue does not mean that no match was
    // found.
    const char* grids[] = {"8 8 8 4 3\n2 3 4 5 6\n3 4 5 6 7", "2 2/2 2 4 3\n4 3 4 5 6\n3 4 5 6 7"};
    for (const char* grid : grids) {
        SCOPED_TRACE(grid);
        GameScene* scene = buildRules(grid);
        ASSERT_NE(scene, nullptr);
        EXPECT_TRUE(scene->checkAllMap());
        EXPECT_EQ(scene->destroyQueue.size(), 0u);
        EXPECT_TRUE(scene->boardDirty);
        // The absorbed fruits leave the grid at once; one stays as the origin.
        int left = 0;
        for (int c = 0; c < 3; ++c) left += scene->fruitAt(c, 0) ? 1 : 0;
        EXPECT_EQ(left, 1);
        // Lets the merge finish before the next board is built, as it keeps the scene busy while
        // it runs. The 5 seconds are a limit, not the expected time.
        testsupport::runUntil([scene] { return scene->getBusyCount() == 0; }, 5.0);
    }
}

TEST_F(MatchTest, ALevelOneFruitOfAGroupIsHeldByTheFocusFlashUntilItEnds) {
    GameScene* scene = buildRules("1 1 1 4 3\n2 3 4 5 6\n3 4 5 6 7");
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->checkAllMap());
    FruitSprite* member = scene->fruitAt(1, 0);
    EXPECT_TRUE(member->isEffect());
    // The flash takes 7 * 0.05 = 0.35 seconds; 0.1 more makes sure its last step has run.
    testsupport::runFor(7 * 0.05 + 0.1);
    EXPECT_FALSE(member->isEffect());
}

TEST_F(MatchTest, TheMoveSearchTellsAMatchFromAMoveFromAStuckBoard) {
    struct Case {
        const char* grid;
        // The result is a code, not a count: 2 for a match already on the board, 1 for a possible
        // move, 0 for neither. In "1 1 2 1" moving the last fruit one cell left makes three; with
        // that fruit covered, the same board gives 0.
        int expected;
    } cases[] = {
        {"1 1 1 2\n2 3 4 5\n3 4 5 6", 2},
        {"1 1 2 1\n2 3 4 5\n3 4 5 6", 1},
        {"1 2 3 4\n2 3 4 5\n5 6 7 1", 0},
        // Held cells take no part in an exchange.
        {"1 1 2 1c3\n2 3 4 5\n3 4 5 6", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        GameScene* scene = buildRules(c.grid);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->findGroupMap(), c.expected);
    }
}

TEST_F(MatchTest, MatchingPositionsComePairwiseWithRepeats) {
    // Columns 0 and 1 are runs of three and column 2 has none. Six fruits listing three cells each
    // make 18 entries, so the list must not be read as a set of distinct cells.
    GameScene* scene = buildRules("1 2 3\n1 2 4\n1 2 5");
    ASSERT_NE(scene, nullptr);
    const std::vector<Vec2> positions = scene->getGroupMap();
    // Each of the six fruits lists its column once per run through it.
    ASSERT_EQ(positions.size(), 18u);
    EXPECT_EQ(std::vector<Vec2>(positions.begin(), positions.begin() + 3),
              (std::vector<Vec2>{cellOf(0, 0), cellOf(0, 1), cellOf(0, 2)}));
    const auto count = std::count(positions.begin(), positions.end(), cellOf(1, 1));
    // The middle cell is listed by itself, by the fruit above and by the fruit below.
    EXPECT_EQ(count, 3);
}

TEST_F(MatchTest, TheHintIsAMoveThatMakesARunOnACopy) {
    const char* grid = "1 2 1 3 4\n2 1 3 4 5\n4 5 2 6 7\n5 6 7 2 1\n6 7 2 1 3";
    // The search may pick a different move for each seed, so the test does not expect a particular
    // hint but checks what must hold for any of them.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        GameScene* scene = buildRules(grid);
        ASSERT_NE(scene, nullptr);
        // Seeded after the build, so random numbers drawn while building have no part in the
        // choice.
        engine::Random::shared().seed(seed);
        const HintMove hint = scene->searchHint();
        ASSERT_TRUE(hint.found);
        EXPECT_EQ(hint.fruit, scene->fruitAt(static_cast<int>(hint.from.x), static_cast<int>(hint.from.y)));
        // The column and row distances add up to 1, which allows direct neighbours and rules out
        // diagonals and a move onto the same cell.
        EXPECT_EQ(std::abs(hint.from.x - hint.to.x) + std::abs(hint.from.y - hint.to.y), 1.0f);
        BoardCopy copy = scene->getMapInfo();
        // Makes the move on the copy, so the board itself stays as it was. The run is then
        // searched from the target cell, where the moved fruit now is.
        std::swap(copy[hint.from.x][hint.from.y], copy[hint.to.x][hint.to.y]);
        const RunList runs = scene->getRelativeInMap(hint.to.x, hint.to.y, copy);
        // When the move completes both lines, the horizontal one is the run the hint must report.
        // The comparison includes the order of the cells, pivot first.
        const std::vector<Vec2>& made = runs[0].empty() ? runs[1] : runs[0];
        EXPECT_EQ(made, hint.run);
        EXPECT_GE(made.size(), 3u);
    }
}

TEST_F(MatchTest, TheShownHintHighlightsTheFruitToMoveUnlessTheLevelIsOver) {
    for (const bool over : {false, true}) {
        SCOPED_TRACE(over);
        GameScene* scene = buildRules("1 1 2 1\n2 3 4 5\n3 4 5 6");
        ASSERT_NE(scene, nullptr);
        // Cleared first so that the check below shows findWay setting it. A level that is over
        // still gets input ready; just the hint is held back.
        scene->inputReady = false;
        scene->levelOver = over;
        scene->findWay(true);
        EXPECT_TRUE(scene->inputReady);
        EXPECT_EQ(scene->hintShown, !over);
        // The only move: the fruit at (3, 0) moves left into (2, 0).
        const bool shown[] = {scene->fruitAt(0, 0)->getBody()->getHintSprite()->isVisible(),
                              scene->fruitAt(1, 0)->getBody()->getHintSprite()->isVisible(),
                              scene->fruitAt(2, 0)->getBody()->getHintSprite()->isVisible(),
                              scene->fruitAt(3, 0)->getBody()->getHintSprite()->isVisible()};
        EXPECT_EQ(shown[0], !over);
        EXPECT_EQ(shown[1], !over);
        // Column 2 holds the kind 2 fruit that gives way. It is not part of the run to be made, so
        // it stays unmarked.
        EXPECT_FALSE(shown[2]);
        EXPECT_EQ(shown[3], !over);
        scene->clearSuggest();
        EXPECT_FALSE(scene->hintShown);
        EXPECT_FALSE(scene->fruitAt(3, 0)->getBody()->getHintSprite()->isVisible());
    }
}

// (kind, level) of every fruit of the board.
std::multiset<std::pair<int, int>> fruitsOf(const GameScene& scene) {
    // A multiset keeps repeats, so a fruit that is lost, doubled or changed in level makes the
    // comparison fail, while its position plays no part.
    std::multiset<std::pair<int, int>> out;
    for (int c = 0; c < scene.columns(); ++c) {
        for (int r = 0; r < scene.rows(); ++r) {
            if (const FruitSprite* f = scene.fruitAt(c, r)) out.insert({f->getID(), f->getLevel()});
        }
    }
    return out;
}

TEST_F(MatchTest, AStuckBoardWaitsWhileBusyAndIsReshuffledOnceIdle) {
    const char* grid = "1 2 3 4\n2 3 4 1\n3 4 1 2\n1 2 3 4";
    GameScene* scene = buildRules(grid);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->findGroupMap(), 0);
    const std::string before = board();
    // With a hold on the scene findWay must not touch the stuck board, since a reshuffle would
    // move fruits that are still in use. The same call after the release does the work.
    scene->holdBusy();
    scene->findWay(false);
    EXPECT_EQ(board(), before);
    EXPECT_FALSE(scene->boardDirty);
    scene->releaseBusy();
    scene->findWay(false);
    // The call that reshuffles does not open the input, although a move now exists. The board is
    // marked dirty instead.
    EXPECT_FALSE(scene->inputReady);
    EXPECT_TRUE(scene->boardDirty);
    // Exactly 1 is wanted: a 2 would mean that the reshuffle had left a finished match on the
    // board.
    EXPECT_EQ(scene->findGroupMap(), 1);
}

TEST_F(MatchTest, AReshuffleKeepsTheFruitsAndHeldOnesInPlaceAndSlidesBothPictures) {
    const char* grid = "1 2 3 4 5\n2 3c3 4 5 1\n3 4 5 1 2\n4 5 1 2 3";
    GameScene* scene = buildRules(grid);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->findGroupMap(), 0);
    const auto before = fruitsOf(*scene);
    // Remembers which picture belonged to which placeholder. Comparing afterwards shows what was
    // exchanged, since the placeholder and its body are separate sprites.
    std::map<const FruitSprite*, const FruitSprite*> bodies;
    for (int c = 0; c < scene->columns(); ++c) {
        for (int r = 0; r < scene->rows(); ++r) bodies[scene->fruitAt(c, r)] = scene->fruitAt(c, r)->getBody();
    }
    FruitSprite* held = scene->fruitAt(1, 1);
    scene->changeMap();
    EXPECT_EQ(scene->findGroupMap(), 1);
    EXPECT_EQ(fruitsOf(*scene), before);
    EXPECT_TRUE(scene->boardDirty);
    // A covered fruit takes no part: it keeps its own picture and has no slide to make.
    EXPECT_EQ(held->getBody(), bodies[held]);
    EXPECT_FALSE(held->getDirtyMove());
    int exchanged = 0;
    for (int c = 0; c < scene->columns(); ++c) {
        for (int r = 0; r < scene->rows(); ++r) {
            FruitSprite* f = scene->fruitAt(c, r);
            if (f->getBody() == bodies[f]) continue;
            ++exchanged;
            // Every placeholder whose picture changed slides it home.
            EXPECT_TRUE(f->getDirtyMove()) << c << "," << r;
            // The move flag belongs to the placeholder. The picture it received must not carry one
            // of its own.
            EXPECT_FALSE(f->getBody()->getDirtyMove());
        }
    }
    // An exchange involves two placeholders, so fewer than two changed pictures would mean that
    // nothing was reshuffled.
    EXPECT_GE(exchanged, 2);
}

TEST_F(MatchTest, ABoardThatNoReshuffleCanFixIsDealtAgainOnceAndThenLeftAlone) {
    const char* grids[] = {
        // No kind three times: no arrangement has a move.
        "1 2 3 4\n5 6 7 1\n2 3 4 5",
        // A single movable fruit.
        "1 2c3 3c3\n4c3 5c3 6c3",
    };
    for (const char* grid : grids) {
        SCOPED_TRACE(grid);
        GameScene* scene = buildRules(grid);
        ASSERT_NE(scene, nullptr);
        logs().clear();
        // Taken before the deal because closing the curtain adds one hold. The tests compare with
        // this number rather than with a fixed count.
        const int busy = scene->getBusyCount();
        scene->findWay(false);
        EXPECT_FALSE(scene->inputReady);
        EXPECT_EQ(logs().count("reshuffle: no move after 1000 rounds; the board is dealt again"), 1);
        EXPECT_EQ(scene->curtainState, 1);
        EXPECT_EQ(scene->getBusyCount(), busy + 1);
        EXPECT_TRUE(scene->boardClip->getEnable());
        // The dealt board has no move either: one line more, then nothing.
        scene->releaseBusy();
        // The first of these two calls writes the line about the re-dealt board and the second
        // must stay silent, hence the count of 1. The busy count back at its starting value shows
        // that neither call closed the curtain again.
        scene->findWay(false);
        scene->findWay(false);
        EXPECT_EQ(scene->curtainState, 1);
        EXPECT_EQ(logs().count("reshuffle: the re-dealt board has no move either; the board stays as it is"), 1);
        EXPECT_EQ(scene->getBusyCount(), busy);
        EXPECT_FALSE(scene->inputReady);
    }
}

TEST_F(MatchTest, AMoveFoundAfterADealLetsTheNextStuckBoardBeDealtAgain) {
    GameScene* scene = buildRules("1 2 3 4\n5 6 7 1\n2 3 4 5");
    ASSERT_NE(scene, nullptr);
    logs().clear();
    scene->findWay(false);
    ASSERT_EQ(logs().count("reshuffle: no move after 1000 rounds; the board is dealt again"), 1);
    ASSERT_EQ(scene->curtainState, 1);
    scene->releaseBusy();
    // As if the curtain had closed and opened again (the frame loop is held in these tests).
    scene->curtainState = 0;
    // The dealt board has a move: (2, 2) up into (2, 1) makes a row of three.
    scene->fruitAt(1, 1)->setID(1, true);
    scene->fruitAt(2, 2)->setID(1, true);
    // Row 1 now reads 5 1 7 1, so kind 1 can move up from below into column 2. Finding this move
    // is what allows another deal later; without it the next stuck board would be left alone.
    scene->findWay(false);
    EXPECT_TRUE(scene->inputReady);
    // Stuck again later, beyond any reshuffle: the level may deal once more.
    scene->fruitAt(1, 1)->setID(6, true);
    // Puts back kinds 6 and 4, which restores the grid the test began with, known to have no move
    // in any arrangement.
    scene->fruitAt(2, 2)->setID(4, true);
    scene->findWay(false);
    EXPECT_FALSE(scene->inputReady);
    // The log was cleared once at the start, so the 2 includes the first deal.
    EXPECT_EQ(logs().count("reshuffle: no move after 1000 rounds; the board is dealt again"), 2);
    EXPECT_EQ(scene->curtainState, 1);
    scene->releaseBusy();
}

TEST_F(MatchTest, TheResetBehindTheCurtainEndsOnABoardWithAMoveAndNoMatch) {
    // Starts with a finished match in the top row, so the reset has something to get rid of.
    GameScene* scene = buildRules("1 1 1 2 2\n2 2 1 1 3\n3 3 2 2 1\n1 1 3 3 2\n2 2 1 1 3");
    ASSERT_NE(scene, nullptr);
    engine::Random::shared().seed(7);
    scene->resetMap(scene->levelIndex);
    EXPECT_TRUE(scene->getGroupMap().empty());
    // An empty match list alone would also fit a stuck board; the 1 adds that a move exists.
    EXPECT_EQ(scene->findGroupMap(), 1);
}

}  // namespace
