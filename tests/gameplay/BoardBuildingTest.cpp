// Boards built from the four tile layers of a level: what lands on each position, the layers'
// safe reading, the fruit factory and the re-deal behind the curtain.
#include <gtest/gtest.h>

#include "gameplay/BoardDump.h"
#include "support/gameplay/GameplayFixture.h"

class BoardBuildingTest : public GameplayFixture {};

TEST_F(BoardBuildingTest, ATextGridBoardDumpsAsItWasWritten) {
    GameScene* level = buildLevel(leveldriver::TextGridLevel(gridOf({
        "1 2 3",
        "4/2 . _",
    })));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(board(), "3x2\n1 2 3\n4/2 . _\n");
}

TEST_F(BoardBuildingTest, OverlaysCoversAndDirtReadBackInTheDumpNotation) {
    GameScene* level = buildLevel(leveldriver::TextGridLevel(gridOf({
        "1c1 2d 3c3c3 .h2",
        "4i 5e .t 6r>",
        "7s 8m 9u 1/3",
    })));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(board(), "4x3\n1c1! 2d 3c3c3! .h2!\n4i 5e .t! 6r>\n7s 8m 9u 1/3\n");
}
