// Merging: the flights into the origin, what the origin collects and becomes, and the destroy
// flash.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "gameplay/GameScene.h"
#include "tests/gameplay/BoardRulesFixture.h"
#include "toolkit/WSprite.h"

using engine::Vec2;

namespace {

// The tests share one pattern: build a board, call the scene directly, check what changed inside
// the call, then run time and check what the landing changed. Both halves matter, because the
// flights started by mixFruit are still in the air when it returns.
class MergeTest : public BoardRulesFixture {
protected:
    // Waits for the busy count to drop to 0, with a limit of 5.0, so a flight that never reports
    // its landing fails the ASSERT_TRUE around this call instead of hanging the test.
    bool landAll() {
        GameScene* scene = levelScene();
        return engine::testing::runUntil([scene] { return scene->getBusyCount() == 0; }, 5.0);
    }
};

// The first of the cells is the origin; the rest are absorbed. level, quantity, dirty and queued
// describe the origin after the landing, while upgraded is checked right after mixFruit. An empty
// arrange means the grid is used as built.
struct MergeCase {
    const char* name;
    const char* grid;
    std::vector<Vec2> cells;
    int shape;
    std::function<void(GameScene&)> arrange;
    int level;
    int quantity;
    bool dirty;
    bool queued;
    bool upgraded;
};

TEST_F(MergeTest, TheOriginCollectsTheGroupAndLevelsUpByItsSize) {
    // Returns a setup step for a row of the table. The inner lambda copies q, since it runs long
    // after this call has ended.
    const auto quantities = [](int q) {
        return [q](GameScene& s) {
            for (int c = 0; c < 3; ++c) s.fruitAt(c, 0)->setQuantity(q, false);
        };
    };
    const std::vector<Vec2> three = {cellOf(0, 0), cellOf(1, 0), cellOf(2, 0)};
    const std::vector<Vec2> four = {cellOf(0, 0), cellOf(1, 0), cellOf(2, 0), cellOf(3, 0)};
    const std::vector<Vec2> five = {cellOf(0, 0), cellOf(1, 0), cellOf(2, 0), cellOf(3, 0), cellOf(4, 0)};
    // Quantities add up only to a ceiling: three fruits of 5 make 15, yet the row expects 9. Kind
    // 8 gains a level from a plain three and keeps quantity 1. At level 3 it stays there, but
    // still counts as upgraded.
    const MergeCase cases[] = {
        {"three of kind 1", "1 1 1 4 5\n2 3 4 5 6", three, 1, nullptr, 1, 3, false, false, false},
        {"three of quantity 5", "1 1 1 4 5\n2 3 4 5 6", three, 1, quantities(5), 1, 9, false, false, false},
        {"four of kind 1 at level 3", "1/3 1/3 1/3 1/3 5\n2 3 4 5 6", four, 2, nullptr, 4, 4, false, false, true},
        {"shape five", "1 1 1 1 1\n2 3 4 5 6", five, 5, nullptr, 4, 5, false, false, true},
        {"three of kind 8", "8 8 8 4 5\n2 3 4 5 6", three, 1, nullptr, 2, 1, false, false, true},
        {"three of kind 8 at the top level", "8/3 8/3 8/3 4 5\n2 3 4 5 6", three, 1, nullptr, 3, 1, false, false,
         true},
        // Dirt takes the origin's quantity back to 1.
        {"a dirty fruit into a clean origin", "1 1d 1 4 5\n2 3 4 5 6", three, 1, nullptr, 1, 1, true, true, false},
        {"a clean fruit into a dirty origin", "1d 1 1 4 5\n2 3 4 5 6", three, 1, nullptr, 1, 3, true, false,
         false},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene* scene = buildRules(c.grid);
        ASSERT_NE(scene, nullptr);
        if (c.arrange) c.arrange(*scene);
        // Taken before the merge so that the later checks can tell that the same object still
        // holds the cell.
        FruitSprite* origin = scene->fruitAt(0, 0);
        scene->mixFruit(cellOf(0, 0), c.cells, c.shape);
        EXPECT_TRUE(scene->boardDirty);
        // The absorbed cells are emptied inside the call, before any fruit has landed. Index 0 is
        // skipped because the origin stays.
        for (size_t i = 1; i < c.cells.size(); ++i) EXPECT_EQ(scene->fruitAt(c.cells[i].x, c.cells[i].y), nullptr);
        // The final wait of an upgrade, and none without one.
        if (c.upgraded) {
            EXPECT_GE(scene->delayTime, 0.6f);
        } else {
            EXPECT_LT(scene->delayTime, 0.6f);
        }
        ASSERT_TRUE(landAll());
        EXPECT_EQ(origin->getLevel(), c.level);
        EXPECT_EQ(origin->getQuantity(), c.quantity);
        EXPECT_EQ(origin->iisDirty(), c.dirty);
        EXPECT_EQ(scene->destroyQueue.contains(origin), c.queued);
        EXPECT_EQ(scene->fruitAt(0, 0), origin);
        // Only the absorbed fruits are retired: 2 for a group of three, 4 for a group of five.
        EXPECT_EQ(scene->deadFruits.size(), c.cells.size() - 1);
        // Kind 8 needs extra time after the landing. Only the row that ends at level 3 then has a
        // destroy delay running; the one that goes from 1 to 2 has none.
        if (origin->getID() == 8) {
            engine::testing::runFor(1.0);
            EXPECT_EQ(origin->getDelayDestroy() > 0.0f, c.level == 3);
        }
    }
}

TEST_F(MergeTest, AnEmptyOriginOnlyMarksTheBoard) {
    StructInformationGamePlay record = leveldriver::TextGridLevel::defaultRecord();
    record.type.clear();
    GameScene* scene = buildRules(". 1 1 4 5\n2 3 4 5 6", record);
    ASSERT_NE(scene, nullptr);
    const std::string before = board();
    scene->mixFruit(cellOf(0, 0), {cellOf(0, 0), cellOf(1, 0), cellOf(2, 0)}, 1);
    EXPECT_TRUE(scene->boardDirty);
    EXPECT_EQ(board(), before);
    // No time has run since the call, so a count of 0 means that no flight was started.
    EXPECT_EQ(scene->getBusyCount(), 0);
}

TEST_F(MergeTest, EveryAbsorbedFruitHitsItsNeighboursFromTheSide) {
    GameScene* scene = buildRules("1 1 1 4 5\n2 3 4 5 6");
    ASSERT_NE(scene, nullptr);
    std::vector<int> hits;
    // The fruit at (2, 1) touches only one merged cell, the absorbed (2, 0), so exactly one hit of
    // kind 0 is expected.
    FruitSprite* below = scene->fruitAt(2, 1);
    below->getBody()->addFuncDestroyEffect([&hits](int kind) { hits.push_back(kind); });
    scene->mixFruit(cellOf(0, 0), {cellOf(0, 0), cellOf(1, 0), cellOf(2, 0)}, 1);
    ASSERT_TRUE(landAll());
    EXPECT_EQ(hits, std::vector<int>{0});
    // The callback refers to the local vector, so it has to come off before hits goes out of
    // scope.
    below->getBody()->removeLastFuncDestroyEffect();
}

TEST_F(MergeTest, AnOriginDealtOutAgainDuringTheFlightsIsNotDirtied) {
    GameScene* scene = buildRules("1 1d 1 4 5\n2 3 4 5 6");
    ASSERT_NE(scene, nullptr);
    FruitSprite* origin = scene->fruitAt(0, 0);
    // The dirty fruit from (1, 0) is now on its way; landing on an origin that had stayed in
    // place, it would dirty and queue it, as the table above shows.
    scene->mixFruit(cellOf(0, 0), {cellOf(0, 0), cellOf(1, 0), cellOf(2, 0)}, 1);
    // The origin is destroyed while the fruits fly and handed out again at another cell.
    origin->destroy();
    scene->fruitGrid[0][0] = nullptr;
    scene->deadFruits.push_back(origin);
    FruitSprite* reused = scene->obtainFruit(3);
    // The rest of the test means something only if the very same object was handed out again.
    ASSERT_EQ(reused, origin);
    scene->fruitGrid[4][1] = nullptr;
    scene->fruitGrid[4][1] = reused;
    ASSERT_TRUE(landAll());
    EXPECT_FALSE(reused->iisDirty());
    EXPECT_FALSE(scene->destroyQueue.contains(reused));
}

TEST_F(MergeTest, TheDestroyFlashPlaysOnAReusedSpriteAndCallsBackOnce) {
    GameScene* scene = buildRules("1 2 3\n4 5 6");
    ASSERT_NE(scene, nullptr);
    int ended = 0;
    scene->showEffectDestroy(nullptr, Vec2(10, 20), [&ended] { ++ended; });
    EXPECT_FLOAT_EQ(scene->delayTime, 0.4f);
    ASSERT_FALSE(scene->gameEffects.empty());
    // The newest entry of gameEffects is the sprite that the call has just used.
    WSprite* sprite = scene->gameEffects.at(scene->gameEffects.size() - 1);
    EXPECT_EQ(sprite->getParent(), scene->boardNode);
    EXPECT_EQ(sprite->getPosition(), Vec2(10, 20));
    engine::testing::runFor(0.5);
    // Together these two waits place the callback after 0.5 and no later than 0.7.
    EXPECT_EQ(ended, 0);
    engine::testing::runFor(0.2);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(sprite->isVisible());
    // The finished sprite is hidden but stays in the list, so a second flash must show it again
    // without making the list longer. The null callback also checks that the first one is not
    // kept: ended stays at 1.
    const size_t sprites = scene->gameEffects.size();
    scene->showEffectDestroy(nullptr, Vec2(0, 0), nullptr);
    EXPECT_EQ(scene->gameEffects.size(), sprites);
    EXPECT_TRUE(sprite->isVisible());
    engine::testing::runFor(1.0);
    EXPECT_EQ(ended, 1);
}

}  // namespace
