// The gameplay test support itself: touches land on the cell they name, and the busy counter
// refuses to go below zero.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Touch.h"
#include "support/gameplay/GameplayFixture.h"

class GameplayFixtureTest : public GameplayFixture {};

TEST_F(GameplayFixtureTest, ATapReachesTheCellItNamesBeforeTheSceneListener) {
    GameScene* level = buildLevel(leveldriver::TextGridLevel("1 2 3\n4 5 6\n"));
    ASSERT_NE(level, nullptr);
    engine::testing::runFrames(1);
    std::vector<std::string> order;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            level->cellAt(c, r)->setOnTouchFunc([&order, c, r] { order.push_back("cell " + std::to_string(c) + "," + std::to_string(r)); });
    level->funcOnTouchBegan = [&order](engine::Touch*, engine::Event*) {
        order.push_back("scene began");
        return true;
    };
    level->funcOnTouchEnded = [&order](engine::Touch*, engine::Event*) { order.push_back("scene ended"); };
    tapCell(2, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"cell 2,1", "scene began", "scene ended"}));
}

TEST_F(GameplayFixtureTest, ASwipeStartsOnTheCellAndEndsOneCellAway) {
    GameScene* level = buildLevel(leveldriver::TextGridLevel("1 2 3\n4 5 6\n"));
    engine::testing::runFrames(1);
    engine::Vec2 began, last;
    level->funcOnTouchBegan = [&began](engine::Touch* touch, engine::Event*) {
        began = touch->getLocation();
        return true;
    };
    level->funcOnTouchMoved = [&last](engine::Touch* touch, engine::Event*) { last = touch->getLocation(); };
    swipe(1, 0, SwipeDirection::Down);
    EXPECT_EQ(began, worldPointOfCell(1, 0));
    EXPECT_NEAR(last.x, worldPointOfCell(1, 1).x, 0.5f);
    EXPECT_NEAR(last.y, worldPointOfCell(1, 1).y, 0.5f);
}

TEST_F(GameplayFixtureTest, TheBoardTurnsSidewaysInItsPlainForm) {
    GameScene* level = buildLevel(leveldriver::TextGridLevel("1 2 3\n4 5 6\n"), false);
    FruitSprite* corner = level->fruitAt(2, 1);
    level->changeSideMap(true);
    EXPECT_TRUE(level->boardSideways);
    EXPECT_EQ(level->columns(), 2);
    EXPECT_EQ(level->rows(), 3);
    EXPECT_EQ(level->fruitAt(1, 2), corner);
    EXPECT_EQ(level->cellAt(0, 1)->getPostionCell(), engine::Vec2(1, 0));
}

// A release with nothing held is a counting mistake somewhere: the scene refuses it, logs it
// and counts it, and the fixture's tear-down would fail the test. Shown here on a plain
// engine fixture, where no such tear-down runs.
class BusyRefusalTest : public engine::testing::EngineFixture {};

TEST_F(BusyRefusalTest, AReleaseWithNothingHeldIsLoggedAndCounted) {
    leveldriver::GameplayWorld world;
    ASSERT_TRUE(world.begin());
    ASSERT_TRUE(leveldriver::TextGridLevel("1 2 3\n").install());
    engine::RefPtr<GameScene> level(world.buildScene());
    level->releaseBusy();
    EXPECT_EQ(level->getBusyCount(), 0);
    EXPECT_EQ(level->getBusyRefusals(), 1);
    EXPECT_EQ(logs().count(GameScene::BUSY_BELOW_ZERO), 1);
    world.remove(level.get());
    level.reset();
    world.end();
}
