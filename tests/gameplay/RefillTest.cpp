// Gravity and refill: the source of every emptied cell after one pass, board holes, and the
// codes of the fruits dropped in.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "gameplay/GameScene.h"
#include "state/DatabaseController.h"
#include "state/GameFunction.h"
#include "tests/gameplay/BoardRulesFixture.h"

using engine::Vec2;

namespace {

// Empties chosen cells, runs the scene's resortMap once and checks which fruit ends up where.
// Fruits are followed by pointer: standing() records where each one is before the pass, and a
// fruit missing from that record counts as newly dropped in. dropCodes() repeats clearing and
// refilling one top cell to read the codes that the level's digits, the help page's list or the
// random engine supply. Other tests cover the falling positions and the queries about holes and
// slides. Board coordinates are column first, then row, with row 0 at the top.
class RefillTest : public BoardRulesFixture {
protected:
    void TearDown() override {
        // The helping flag lives in a singleton that outlasts the test, so it is reset here, even
        // after a failed ASSERT, to keep the next test from starting on a help page.
        DatabaseController::getInstance()->setHelping(false);
        BoardRulesFixture::TearDown();
    }

    // Where every fruit of the board stands now.
    std::map<const FruitSprite*, Vec2> standing() const {
        // The pointer is the key because a fruit keeps its identity while its cell changes.
        // Looking it up after the pass gives the cell it left.
        std::map<const FruitSprite*, Vec2> at;
        GameScene* scene = levelScene();
        for (int c = 0; c < scene->columns(); ++c) {
            for (int r = 0; r < scene->rows(); ++r) {
                if (const FruitSprite* f = scene->fruitAt(c, r)) at[f] = cellOf(c, r);
            }
        }
        return at;
    }

    // The codes of the fruits dropped into an emptied top-row cell, one pass each.
    std::vector<int> dropCodes(int count) {
        GameScene* scene = levelScene();
        std::vector<int> codes;
        for (int i = 0; i < count; ++i) {
            // Each round removes the fruit dropped by the round before. The cells below must be
            // full, or the new fruit would not stay in the top row where it is read.
            clearCell(0, 0);
            scene->resortMap();
            const FruitSprite* f = scene->fruitAt(0, 0);
            // 0 records that nothing was dropped, so the result has one entry per round in every
            // case.
            codes.push_back(f ? FruitSprite::codeOf(f->getID(), f->getLevel()) : 0);
        }
        return codes;
    }
};

// Where a cell's fruit came from after one pass.
const Vec2 kNew(-1, -1);
// Both markers have negative coordinates, which no board cell has, so neither can be mistaken for
// a real source.
const Vec2 kEmpty(-2, -2);

// When both positions are the same, the fruit is expected to stay where it was.
struct Source {
    Vec2 cell;
    Vec2 from;
};

// The steps run in a fixed order: the listed cells are cleared, arrange sets up special state, one
// pass runs, the sources are compared and check looks at the rest. Either function may be null and
// is then skipped.
struct GravityCase {
    const char* name;
    const char* grid;
    std::vector<Vec2> cleared;
    std::vector<Source> expected;
    std::function<void(GameScene&)> arrange;
    std::function<void(GameScene&)> check;
};

TEST_F(RefillTest, OnePassFillsEachEmptyCellFromItsSource) {
    // In the first case (1, 2) takes the fruit of (1, 1), that cell takes the one of (1, 0), and
    // the top gets a new one. In the second the blocked cell cannot pass anything down, so (1, 2)
    // takes from (0, 1), which stays empty until another pass although (0, 0) stands above it.
    const GravityCase cases[] = {
        {"a straight fall", "1 2 3\n4 5 6\n7 1 2", {cellOf(1, 2)},
         {{cellOf(1, 2), cellOf(1, 1)}, {cellOf(1, 1), cellOf(1, 0)}, {cellOf(1, 0), kNew}}, nullptr, nullptr},
        {"below a blocker: the nearest row, left before right", "1 2 3\n4 h1 6\n7 1 2", {cellOf(1, 2)},
         {{cellOf(1, 2), cellOf(0, 1)}, {cellOf(0, 1), kEmpty}, {cellOf(0, 0), cellOf(0, 0)}}, nullptr, nullptr},
        {"under an exit with nothing waiting", "1i 2 3\n4 5e 6\n7 1 2", {cellOf(1, 1), cellOf(1, 2)},
         {{cellOf(1, 1), kEmpty}, {cellOf(1, 2), kEmpty}, {cellOf(0, 0), kNew}}, nullptr,
         [](GameScene& s) {
             // The second argument of getHole picks the kind of hole: 1 is an entrance and 2 an
             // exit.
             CellSprite* entrance = s.getHole(cellOf(0, 0), 1);
             ASSERT_NE(entrance, nullptr);
             EXPECT_TRUE(entrance->isHole());
             // The fruit standing on the entrance was taken in.
             EXPECT_NE(entrance->getUserObject(), nullptr);
             // While the exit has nothing to give, the pass turns off the slots of the empty cells
             // from the exit down, so they are not filled from the side.
             EXPECT_FALSE(s.cellAt(1, 1)->getSlot());
             EXPECT_FALSE(s.cellAt(1, 2)->getSlot());
         }},
        {"under an exit delivering", "1i 2 3\n4 5e 6\n7 1 2", {cellOf(1, 1)},
         {{cellOf(1, 1), kNew}, {cellOf(1, 2), cellOf(1, 2)}},
         [](GameScene& s) {
             CellSprite* exit = s.getHole(cellOf(1, 1), 2);
             // Sets up a fruit that has already come through: it waits as the exit's user object,
             // the exit is flagged and the cell's slot is off.
             exit->setUserObject(s.obtainFruit(3));
             exit->setHole(true);
             s.cellAt(1, 1)->setSlot(false);
         },
         [](GameScene& s) {
             CellSprite* exit = s.getHole(cellOf(1, 1), 2);
             // Handing the fruit over has to reset all of that together: user object, flag and
             // slot. The entrance is not asked for another one.
             EXPECT_EQ(exit->getUserObject(), nullptr);
             EXPECT_FALSE(exit->isHole());
             EXPECT_EQ(s.fruitAt(1, 1)->getID(), 3);
             EXPECT_EQ(s.fruitAt(1, 1)->getSpeed(), 700.0f);
             EXPECT_TRUE(s.cellAt(1, 1)->getSlot());
             EXPECT_FALSE(s.getHole(cellOf(0, 0), 1)->isHole());
         }},
        {"a falling fruit taken again", "1 2 3\n4 5 6\n7 1 2", {cellOf(1, 2)},
         {{cellOf(1, 2), cellOf(1, 1)}},
         [](GameScene& s) {
             // The fruit is already falling at 1500; being taken by a new cell must put it back to
             // 700.
             s.fruitAt(1, 1)->setMoving(true);
             s.fruitAt(1, 1)->setSpeed(1500.0f);
         },
         [](GameScene& s) { EXPECT_EQ(s.fruitAt(1, 2)->getSpeed(), 700.0f); }},
        {"an exit without an entrance ends the scan", "1 2 3\n4 5e 6\n7 1 2", {cellOf(1, 1), cellOf(1, 2)},
         {{cellOf(1, 1), kEmpty}, {cellOf(1, 2), cellOf(0, 1)}}, nullptr,
         [](GameScene& s) {
             // With no entrance on the board the slots stay on, unlike in the third case, and (1,
             // 2) is filled from the side.
             EXPECT_TRUE(s.cellAt(1, 1)->getSlot());
             EXPECT_TRUE(s.cellAt(1, 2)->getSlot());
         }},
    };
    for (const GravityCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene* scene = buildRules(c.grid);
        ASSERT_NE(scene, nullptr);
        for (const Vec2& p : c.cleared) clearCell(p.x, p.y);
        if (c.arrange) c.arrange(*scene);
        // The snapshot is taken after clearing and arranging and before the pass. A cleared fruit
        // is therefore not in it and would count as new if it were used again.
        const auto before = standing();
        EXPECT_TRUE(scene->resortMap());
        for (const Source& s : c.expected) {
            SCOPED_TRACE(testing::Message() << "cell " << s.cell.x << "," << s.cell.y);
            const FruitSprite* f = scene->fruitAt(s.cell.x, s.cell.y);
            if (s.from == kEmpty) {
                EXPECT_EQ(f, nullptr);
                continue;
            }
            ASSERT_NE(f, nullptr);
            const auto was = before.find(f);
            if (s.from == kNew) {
                EXPECT_EQ(was, before.end());
            } else {
                ASSERT_NE(was, before.end());
                EXPECT_EQ(was->second, s.from);
                // The fruit keeps its own cell as well as its place in the grid, and the two must
                // agree after a move.
                EXPECT_EQ(f->getPostionCell(), s.cell);
                if (!(s.from == s.cell)) {
                    EXPECT_TRUE(f->isMoving());
                }
            }
        }
        if (c.check) c.check(*scene);
    }
}

TEST_F(RefillTest, NewFruitsQueueAboveTheBoardWithGaps) {
    GameScene* scene = buildRules("1 2 3\n4 5 6\n7 1 2");
    ASSERT_NE(scene, nullptr);
    const float h = scene->cellSize.height;
    // The board is centred on y = 0, so half its height is the top edge, and half a cell more is
    // the middle of a cell just above. With 3 rows of height 100 that is 200, and the queue stands
    // at 200, 420 and 640, the lowest cell's fruit first.
    const float aboveTop = scene->rows() * h / 2 + h / 2;
    for (int r = 0; r < 3; ++r) clearCell(1, r);
    clearCell(2, 0);
    scene->resortMap();
    EXPECT_FLOAT_EQ(scene->fruitAt(1, 2)->getPositionY(), aboveTop);
    EXPECT_FLOAT_EQ(scene->fruitAt(1, 1)->getPositionY(), aboveTop + h + 120);
    EXPECT_FLOAT_EQ(scene->fruitAt(1, 0)->getPositionY(), aboveTop + 2 * (h + 120));
    // A fruit at rest below does not push a new one up.
    EXPECT_FLOAT_EQ(scene->fruitAt(2, 0)->getPositionY(), aboveTop);
    EXPECT_FLOAT_EQ(scene->fruitAt(1, 0)->getPositionX(), scene->positionOfCell(1, 0).x);
    // The body has a position of its own and has to be placed together with the fruit.
    EXPECT_EQ(scene->fruitAt(1, 0)->getBody()->getPosition(), scene->fruitAt(1, 0)->getPosition());
    EXPECT_EQ(scene->fruitAt(1, 0)->getSpeed(), 700.0f);
    EXPECT_TRUE(scene->fruitAt(1, 0)->isMoving());
    EXPECT_EQ(scene->fruitAt(1, 0)->getBody()->getCurrentRound(), scene->roundStamp);
}

TEST_F(RefillTest, HoleAndSlideQueriesAnswerForEveryPosition) {
    GameScene* scene = buildRules("1i 2 3\n4 5e 6\n7 _ 2");
    ASSERT_NE(scene, nullptr);
    // This makes (2, 1) the one open place to slide into; the cell written as _ is empty too but
    // does not exist for a fruit.
    clearCell(2, 1);
    CellSprite* entrance = scene->cellAt(0, 0)->getEffect();
    CellSprite* exit = scene->cellAt(1, 1)->getEffect();
    struct HoleCase {
        Vec2 cell;
        int which;
        CellSprite* expected;
    } holes[] = {
        {cellOf(0, 0), 1, entrance}, {cellOf(0, 0), 0, entrance}, {cellOf(0, 0), 2, nullptr},
        {cellOf(1, 1), 2, exit},     {cellOf(1, 1), 0, exit},     {cellOf(1, 1), 1, nullptr},
        {cellOf(0, 0), 7, nullptr},  {cellOf(2, 2), 0, nullptr},  {Vec2(-1, 0), 0, nullptr},
        {Vec2(3, 3), 0, nullptr},
    };
    // Asking with 0 accepts either kind of hole, while an unknown number or a position off the
    // board gives null.
    for (const HoleCase& h : holes) {
        SCOPED_TRACE(testing::Message() << h.cell.x << "," << h.cell.y << " which " << h.which);
        EXPECT_EQ(scene->getHole(h.cell, h.which), h.expected);
    }
    struct SlideCase {
        int column;
        int row;
        bool expected;
    } slides[] = {
        {1, 0, true},   // (2, 1) is empty and open
        {2, 0, false},  // (1, 1) holds a fruit, (3, 1) is off the board
        {0, 1, false},  // (1, 2) is no cell
        {1, 2, false},  // the bottom row has nothing below
        {-1, 0, false}, {5, 5, false},
    };
    for (const SlideCase& s : slides) {
        SCOPED_TRACE(testing::Message() << s.column << "," << s.row);
        EXPECT_EQ(scene->checkWayForFruit(s.column, s.row), s.expected);
    }
    // A landing fruit goes into an entrance only while the entrance asks for one.
    FruitSprite* onEntrance = scene->fruitAt(0, 0);
    EXPECT_FALSE(scene->findWayforFruit(cellOf(0, 0)));
    entrance->setHole(true);
    EXPECT_FALSE(scene->findWayforFruit(cellOf(2, 1)));
    // This call does more than answer: it moves the fruit from the grid into the entrance. The
    // refusal for the same cell therefore had to be checked first, while the flag was still off.
    EXPECT_TRUE(scene->findWayforFruit(cellOf(0, 0)));
    EXPECT_EQ(entrance->getUserObject(), onEntrance);
    EXPECT_EQ(scene->fruitAt(0, 0), nullptr);
    EXPECT_FALSE(scene->findWayforFruit(cellOf(-1, 0)));
}

TEST_F(RefillTest, TheLevelsDigitsPickTheFirstCodesAndALetterIsADraw) {
    StructInformationGamePlay record = leveldriver::TextGridLevel::defaultRecord();
    record.type = {3, 5, 7};
    record.limit = {0, 0, 0};
    GameScene* scene = buildRules("1 2 3\n4 5 6", record);
    ASSERT_NE(scene, nullptr);
    // The digits are positions in the type list: 2, 0, 1 pick 7, 3, 5 from {3, 5, 7}. They are
    // stored under the level index plus one.
    GameFunction::setRandom(scene->levelIndex + 1, {2, 0, 1});
    GameFunction::resetRandom();
    EXPECT_EQ(dropCodes(3), (std::vector<int>{7, 3, 5}));
    // A reset goes back to the first digit, so the same codes come again.
    GameFunction::resetRandom();
    EXPECT_EQ(dropCodes(3), (std::vector<int>{7, 3, 5}));

    // 'A' counts as 17: outside the list, so the shared engine draws instead.
    GameFunction::setRandom(scene->levelIndex + 1, {17});
    GameFunction::resetRandom();
    engine::Random::shared().seed(11);
    const int expected = record.type[static_cast<size_t>(engine::Random::shared().uniformInt(0, 2))];
    // Seeding again repeats the draw just made for the expected value. This works only while the
    // pass makes that draw first and with the same range.
    engine::Random::shared().seed(11);
    EXPECT_EQ(dropCodes(1), (std::vector<int>{expected}));
}

TEST_F(RefillTest, AHelpPageDropsItsListFirstThenDraws) {
    StructInformationGamePlay record = leveldriver::TextGridLevel::defaultRecord();
    record.type = {2};
    record.limit = {1};
    GameScene* scene = buildRules("1 2 3\n4 5 6", record);
    ASSERT_NE(scene, nullptr);
    DatabaseController::getInstance()->setHelping(true);
    scene->dropList = {5, 5, 1};
    // The list is used in order even for codes that the record does not name. After its three
    // entries only 2 is left to draw.
    EXPECT_EQ(dropCodes(5), (std::vector<int>{5, 5, 1, 2, 2}));
}

TEST_F(RefillTest, SpawnListsWithoutFruitCodesDropNothingAndSayItOnce) {
    // Neither 0 nor 40 is a usable fruit code, so a list holding nothing else drops nothing, and
    // adding 4 makes every drop a 4.
    struct Case {
        std::vector<int> kinds;
        std::vector<int> expected;
    } cases[] = {
        {{}, {0, 0, 0}},
        {{0, 40}, {0, 0, 0}},
        {{0, 40, 4}, {4, 4, 4}},
    };
    for (const Case& c : cases) {
        StructInformationGamePlay record = leveldriver::TextGridLevel::defaultRecord();
        record.type = c.kinds;
        record.limit.assign(c.kinds.size(), 0);
        GameScene* scene = buildRules("1 2 3\n4 5 6", record);
        ASSERT_NE(scene, nullptr);
        // Cleared after the build so that the count covers the drops alone. Three failed drops
        // must still log a single line.
        logs().clear();
        EXPECT_EQ(dropCodes(3), c.expected);
        const int logged = logs().count("refill: level 1 has no fruit code to drop in");
        EXPECT_EQ(logged, c.expected[0] == 0 ? 1 : 0);
    }
}

}  // namespace
