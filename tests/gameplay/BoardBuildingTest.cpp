// Boards built from the four tile layers of a level: what lands on each position, the layers'
// safe reading, the fruit factory and the re-deal behind the curtain.
#include <gtest/gtest.h>

#include "gameplay/BoardDump.h"
#include "state/StructInformationGamePlay.h"
#include "state/TaskGame.h"
#include "support/gameplay/GameplayFixture.h"

class BoardBuildingTest : public GameplayFixture {};

TEST_F(BoardBuildingTest, ATextGridBoardDumpsAsItWasWritten) {
    // The board is refilled once it is built: with nothing to drop in, a top-row gap stays.
    StructInformationGamePlay nothingDropsIn = leveldriver::TextGridLevel::defaultRecord();
    nothingDropsIn.type.clear();
    GameScene* level = buildLevel(leveldriver::TextGridLevel(gridOf({
        "1 . 3",
        "4/2 2 _",
    })).record(nothingDropsIn));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(board(), "3x2\n1 . 3\n4/2 2 _\n");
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

namespace {

// A demo-shaped level: a 7 x 7 map holding a 6 x 6 board with a ragged row and a missing cell.
const char* const kDemoShaped =
    "F3 F12 F20 1c1 2d 3C75\n"
    "4 5 _ 6C76 7h1 .h2\n"
    "1u 2e 3i 4i 5 .t\n"
    "6e 7r> 8rv 1s 2m 3\n"
    "1 2 3 4 5\n"
    "O40 2 3 4 5 6\n";

}  // namespace

TEST_F(BoardBuildingTest, ADemoShapedLevelBuildsTheBoardItDescribes) {
    GameScene* level = buildLevel(leveldriver::TextGridLevel(kDemoShaped).mapSize(7, 7));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(board(),
              "6x6\n"
              "1 1/2 9/2 1c1! 2d 3d\n"
              "4 5 _ 6c3c3! .h1! .h2!\n"
              "1u 2e 3i 4i 5 .t!\n"
              "6e 7r> 8rv 1s 2m 3\n"
              "1 2 3 4 5 _\n"
              ".h1! 2 3 4 5 6\n");

    for (const engine::Vec2 missing : {engine::Vec2(2, 1), engine::Vec2(5, 4)}) {
        CellSprite* cell = level->cellAt(static_cast<int>(missing.x), static_cast<int>(missing.y));
        EXPECT_FALSE(cell->isVisible());
        EXPECT_TRUE(cell->isStack());
        EXPECT_EQ(level->fruitAt(static_cast<int>(missing.x), static_cast<int>(missing.y)), nullptr);
    }
    // Depths: covers with hit points over the fruits, a decoration under them, rivers lower still.
    EXPECT_EQ(level->cellAt(4, 1)->getEffect()->getLocalZOrder(), 500);
    EXPECT_EQ(level->cellAt(4, 1)->getEffect()->getHeal(), 1);
    EXPECT_EQ(level->cellAt(5, 1)->getEffect()->getHeal(), 2);
    EXPECT_EQ(level->cellAt(0, 2)->getEffect()->getLocalZOrder(), 100);
    CellSprite* river = level->cellAt(1, 3)->getEffect();
    EXPECT_EQ(river->getLocalZOrder(), 98);
    EXPECT_EQ(river->getOpacity(), 222);
    EXPECT_EQ(river->getDirectionRiver(), engine::Vec2(1, 0));
    EXPECT_FLOAT_EQ(river->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(level->cellAt(2, 3)->getEffect()->getRotation(), 90.0f);
    EXPECT_EQ(level->riverCells.size(), 2u);
    CellSprite* tap = level->cellAt(5, 2)->getEffect();
    EXPECT_EQ(tap->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
    EXPECT_FLOAT_EQ(tap->getPositionY(), level->cellAt(5, 2)->getPositionY() - tap->getContentSize().height / 2.0f);
    ASSERT_NE(tap->getChildByTag(2), nullptr);
    EXPECT_FALSE(tap->getChildByTag(2)->isVisible()) << "the water waits for the tap to run";
    ASSERT_NE(tap->getChildByTag(1), nullptr);
    EXPECT_EQ(tap->getChildByTag(1)->getLocalZOrder(), 1000);
    // Holes pair by rank whatever the order of entrances and exits.
    ASSERT_EQ(level->holeEntrances.size(), 2u);
    ASSERT_EQ(level->holeExits.size(), 2u);
    EXPECT_EQ(level->holeEntrances[0]->getObject(), level->holeExits[0]);
    EXPECT_EQ(level->holeExits[0]->getObject(), level->holeEntrances[0]);
    EXPECT_EQ(level->holeEntrances[1]->getObject(), level->holeExits[1]);
    EXPECT_EQ(level->holeExits[0]->getPostionCell(), engine::Vec2(1, 2));
    EXPECT_EQ(level->holeEntrances[1]->getPostionCell(), engine::Vec2(3, 2));
    EXPECT_FLOAT_EQ(level->holeExits[0]->getRotation(), 180.0f);
    // Map-effect gid 40 shows picture 2 of its family.
    EXPECT_EQ(level->cellAt(0, 5)->getEffect()->getimageNameNow(), "ig_effect_map2.png");
    EXPECT_EQ(level->fruitAt(3, 1)->getCovers().at(0)->getimageNameNow(), "ig_effect_fruit3.png");
    EXPECT_EQ(logLinesContaining("places nothing"), 0);
}

TEST_F(BoardBuildingTest, DamagedLayerValuesPlaceNothingAndAreLoggedOnce) {
    // Cover gid 77 keeps its role but its cover list is damaged.
    // Nothing to drop in, so the gaps the damaged values leave stay empty after the refill.
    StructInformationGamePlay nothingDropsIn = leveldriver::TextGridLevel::defaultRecord();
    nothingDropsIn.type.clear();
    GameScene* level = buildLevel(leveldriver::TextGridLevel("F1 F1 2C77 3i\n4O5 5C200 6F39 1\n")
                                      .tileProperty(77, "effect", "3,x,200.")
                                      .record(nothingDropsIn));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(board(), "4x2\n. . 2c3! 3i\n4 5 . 1\n");
    EXPECT_EQ(logLinesContaining("map effect gid 5 places nothing"), 1);
    EXPECT_EQ(logLinesContaining("cover gid 200 places nothing"), 1);
    EXPECT_EQ(logLinesContaining("fruit gid 39 places nothing"), 1);
    EXPECT_EQ(logLinesContaining("fruit gid 1 places nothing"), 1);
    EXPECT_EQ(logLinesContaining("cover id 0 places nothing"), 1);
    EXPECT_EQ(logLinesContaining("cover id 200 places nothing"), 1);
    EXPECT_EQ(logLinesContaining("has no partner"), 1);
    EXPECT_EQ(level->holeEntrances[0]->getObject(), nullptr);
}

TEST_F(BoardBuildingTest, ALevelWithoutItsLayersBuildsAnEmptyBoardThatStillWorks) {
    // A task keeps the empty level from ending at its first turn end (the pause is refused then).
    StructInformationGamePlay record = leveldriver::TextGridLevel::defaultRecord();
    TaskGame task;
    task.kind = 2;
    task.quantity = 5;
    task.type = 1;
    record.tasks = {task};
    GameScene* level =
        buildLevel(leveldriver::TextGridLevel("1 2 3\n").levelNumber(4).record(record).withoutLayers());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(board(), "0x0\n");
    EXPECT_EQ(logLinesContaining("level 4 has no four tile layers"), 1);
    testsupport::runFor(1.0);
    recorder().clearCalls();
    level->onPauseButton();
    EXPECT_FALSE(recorder().callsStartingWith("hook setVisiblePauseGame true").empty());
}

TEST_F(BoardBuildingTest, TheFruitFactoryDealsCodesAndReusesDestroyedFruits) {
    GameScene* level = buildLevel(leveldriver::TextGridLevel("1 2 3\n"));
    ASSERT_NE(level, nullptr);
    FruitSprite* dirty = level->obtainFruit(-5);
    EXPECT_EQ(dirty->getID(), 5);
    EXPECT_EQ(dirty->getLevel(), 1);
    EXPECT_EQ(dirty->getQuantity(), 1);
    EXPECT_TRUE(dirty->iisDirty());
    FruitSprite* second = level->obtainFruit(14);
    EXPECT_EQ(second->getID(), 5);
    EXPECT_EQ(second->getLevel(), 2);
    EXPECT_FALSE(second->iisDirty());
    EXPECT_EQ(second->getParent(), level->boardNode);
    EXPECT_EQ(second->getBodyLink()->getParent(), level->boardNode);
    EXPECT_NE(second, dirty);

    // A destroyed fruit at the end is reused; the live ones met first are dropped.
    FruitSprite* live = level->fruitAt(0, 0);
    dirty->destroy();
    level->deadFruits.push_back(live);
    level->deadFruits.push_back(dirty);
    level->deadFruits.push_back(level->fruitAt(1, 0));
    FruitSprite* reused = level->obtainFruit(3);
    EXPECT_EQ(reused, dirty);
    EXPECT_EQ(reused->getID(), 3);
    EXPECT_FALSE(reused->isDestroy());
    EXPECT_FALSE(reused->iisDirty());
    ASSERT_EQ(level->deadFruits.size(), 1u);
    EXPECT_EQ(level->deadFruits.at(0), live);
}

TEST_F(BoardBuildingTest, TheReDealUsesTheKindOfEachFruitCode) {
    struct Case {
        std::vector<int> spawn;
        const char* after;
        bool logged;
    };
    const Case cases[] = {
        {{14}, "3x2\n5 . 3/2\n4c1! 5 5\n", false},
        {{0, 40, -14}, "3x2\n5 . 3/2\n4c1! 5 5\n", false},
        {{}, "3x2\n1 . 3/2\n4c1! 2 6\n", true},
        {{0, 37}, "3x2\n1 . 3/2\n4c1! 2 6\n", true},
    };
    for (const Case& c : cases) {
        // Built without spawn codes, so the refill after building leaves the top-row gap.
        StructInformationGamePlay record = leveldriver::TextGridLevel::defaultRecord();
        record.type.clear();
        GameScene* level = buildLevel(leveldriver::TextGridLevel("1 . 3/2\n4c1 2 6\n").record(record), false);
        ASSERT_NE(level, nullptr);
        level->spawnKinds = c.spawn;
        level->spawnLimits.assign(c.spawn.size(), 0);
        logs().clear();
        level->resetMap(level->levelIndex);
        EXPECT_EQ(board(), c.after) << c.spawn.size();
        EXPECT_EQ(logLinesContaining("no fruit code to deal from"), c.logged ? 1 : 0);
        EXPECT_TRUE(level->boardDirty);
    }
}

class HelpBoardTest : public GameplayFixture {
protected:
    leveldriver::WorldOptions worldOptions() const override {
        leveldriver::WorldOptions options;
        options.helpMode = true;
        options.tutorialTarget = 2;
        return options;
    }
};

TEST_F(HelpBoardTest, TheHelpPageReDealGoesBackToTheTutorialLayout) {
    StructInformationGamePlay record = leveldriver::TextGridLevel::defaultRecord();
    record.drop = {3, 3, 1};
    GameScene* level = buildLevel(leveldriver::TextGridLevel("1 2/2 3@3\n4 . 5\n").levelNumber(2).record(record));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->cellAt(2, 0)->getID(), 3);
    level->fruitAt(0, 0)->setID(7, true);
    level->fruitAt(1, 0)->setLevel(1, false);
    level->fruitGrid[2][1] = nullptr;
    level->dropList.clear();
    level->touchedCell = level->cellAt(0, 0);

    level->resetMap(level->levelIndex);

    // (1, 1) keeps the fruit that fell into it when the board was refilled after building.
    EXPECT_EQ(board(), "3x2\n1 2/2 3\n4 2/2 5\n");
    EXPECT_EQ(level->dropList, (std::vector<int>{3, 3, 1}));
    EXPECT_EQ(level->touchedCell, nullptr);
    EXPECT_EQ(level->cellAt(2, 0)->getID(), 1);
    EXPECT_EQ(level->fruitAt(2, 1)->getPostionCell(), engine::Vec2(2, 1));
    EXPECT_EQ(level->cellAt(2, 1)->getObject(), level->fruitAt(2, 1));
}
