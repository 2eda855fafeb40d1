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
#include "tests/gameplay/DemoLevelFixture.h"

namespace gameplaytest {
namespace {

class RandomCellsTest : public DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_NE(startLevel(1), nullptr);
        settleBoard();
    }

    // A cover of `type` laid on the cell at (column, row).
    void coverCell(int column, int row, int type) {
        CellSprite* cover = CellSprite::createCell("ig_effect_map%d.png");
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
             f.setID(2, false);
             f.setLevel(2, false);
         },
         2},
    };
    for (const IneligibleCase& c : cases) {
        SCOPED_TRACE(c.name);
        settleBoard();
        forEachFruit([&c](FruitSprite& fruit, int, int) { c.shape(fruit); });
        EXPECT_TRUE(scene_->getVecRandom(engine::Vec2::ZERO, 1, c.kind, true, true).empty());
    }
}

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

TEST_F(RandomCellsTest, CountsAPlainCoverCellWhateverStandsOnItUnlessFruitsOnly) {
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
    for (int count : {1, 5, all, all + 20}) {
        SCOPED_TRACE(count);
        const std::vector<engine::Vec2> cells = scene_->getVecRandom(engine::Vec2::ZERO, count, 0, true, true);
        EXPECT_EQ(static_cast<int>(cells.size()), std::min(count, all));
        std::set<std::pair<float, float>> distinct;
        for (const engine::Vec2& cell : cells) {
            distinct.insert({cell.x, cell.y});
            EXPECT_NE(scene_->fruitAt(static_cast<int>(cell.x), static_cast<int>(cell.y)), nullptr);
        }
        EXPECT_EQ(distinct.size(), cells.size());
    }
}

TEST_F(RandomCellsTest, ABoardWithoutCellsDrawsNothing) {
    const engine::Size real = scene_->boardSize;
    scene_->boardSize = engine::Size(0.0f, 0.0f);
    engine::Random::shared().seed(77u);
    EXPECT_TRUE(scene_->getVecRandom(engine::Vec2::ZERO, 3, 0, true, true).empty());
    const int after = engine::Random::shared().uniformInt(0, 1000000);
    engine::Random::shared().seed(77u);
    EXPECT_EQ(engine::Random::shared().uniformInt(0, 1000000), after);
    scene_->boardSize = real;
}

TEST_F(RandomCellsTest, GivesATomatoTwiceItsLevelLessOneTargetsOrAllThereAre) {
    FruitSprite* tomato = scene_->fruitAt(0, 0);
    ASSERT_NE(tomato, nullptr);
    tomato->setID(4, false);
    tomato->setLevel(3, false);
    scene_->refreshTomato();
    EXPECT_EQ(tomato->getListRandom().size(), 5u);

    // Two other fruits left eligible: the tomato gets both and no more.
    int left = 2;
    forEachFruit([&left, tomato](FruitSprite& fruit, int, int) {
        if (&fruit == tomato) return;
        if (left > 0) {
            --left;
            return;
        }
        fruit.setEffect(true);
    });
    scene_->refreshTomato();
    EXPECT_EQ(tomato->getListRandom().size(), 2u);
}

}  // namespace
}  // namespace gameplaytest
