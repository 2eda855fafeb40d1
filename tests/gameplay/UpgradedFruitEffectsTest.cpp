// Special effects of upgraded fruits, fired the way play fires them: every firing comes to rest
// with its busy counts given back and its sprites freed, and each kind marks what it reaches.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "gameplay/GameScene.h"
#include "level_driver/GameplayWorld.h"
#include "support/gameplay/GameplayFixture.h"
#include "engine/ui/ProgressTimer.h"
#include "toolkit/WSprite.h"
#include "toolkit/WSupport.h"

using engine::Vec2;

namespace {

using Cell = std::pair<int, int>;

class SpecialEffects : public GameplayFixture {
protected:
    // A level that goes on: one fruit task far from done.
    static StructInformationGamePlay playingRecord() {
        StructInformationGamePlay record = leveldriver::TextGridLevel::defaultRecord();
        record.tasks.push_back(TaskGame{2, 99, 0, 8});
        return record;
    }

    GameScene* build(const std::string& grid) {
        level_ = buildLevel(leveldriver::TextGridLevel(grid).record(playingRecord()));
        if (level_) runUntilIdle();
        return level_;
    }

    FruitSprite* fruit(int column, int row) const { return level_->fruitAt(column, row); }

    // Queues the fruit at (column, row) with `direction`, as a match or a hit leaves it.
    void queue(int column, int row, Vec2 direction, FruitSprite* target = nullptr) {
        FruitSprite* f = fruit(column, row);
        ASSERT_NE(f, nullptr);
        f->setDirection(direction);
        if (target) f->setUserObject(target);
        level_->destroyQueue.push_back(f);
    }

    bool atRest() const {
        return leveldriver::isBoardIdle(*level_) && level_->activeEffects.empty() &&
               level_->effectsToFree.empty() && level_->destroyQueue.empty();
    }

    int fruitsTakenByEffects() const {
        int taken = 0;
        for (int c = 0; c < level_->columns(); ++c) {
            for (int r = 0; r < level_->rows(); ++r) taken += fruit(c, r) && fruit(c, r)->isEffect() ? 1 : 0;
        }
        return taken;
    }

    bool delaysPending() const {
        for (int c = 0; c < level_->columns(); ++c) {
            for (int r = 0; r < level_->rows(); ++r) {
                if (fruit(c, r) && fruit(c, r)->getDelayDestroy() > 0.0f) return true;
            }
        }
        return false;
    }

    // The cells whose fruits the firing destroyed: refills are held back (one busy count of the
    // test's own) until every effect has ended, then the board runs to rest.
    std::set<Cell> runAndCollectDeaths(double maxSeconds = 30.0) {
        std::set<Cell> filled;
        for (int c = 0; c < level_->columns(); ++c) {
            for (int r = 0; r < level_->rows(); ++r) {
                if (fruit(c, r)) filled.insert({c, r});
            }
        }
        level_->holdBusy();
        EXPECT_TRUE(testsupport::runUntil(
            [&] {
                return level_->getBusyCount() == 1 && level_->activeEffects.empty() &&
                       level_->destroyQueue.empty() && !delaysPending();
            },
            maxSeconds));
        std::set<Cell> died;
        for (const Cell& cell : filled) {
            if (!fruit(cell.first, cell.second)) died.insert(cell);
        }
        level_->releaseBusy();
        EXPECT_TRUE(testsupport::runUntil([&] { return atRest(); }, maxSeconds));
        return died;
    }

    GameScene* level_ = nullptr;
};

// ---- Balance: every kind, level and direction ----

struct Firing {
    int kind;
    int maxLevel;
};

class EveryFiring : public SpecialEffects, public ::testing::WithParamInterface<Firing> {};

// Covers of both holding types, an upgraded spinner, a water tap fruit, hit-point overlays, and
// fruits of kind 3 (the spinner's hunted kind) in the fired fruit's row and column and elsewhere.
std::string balanceGrid(int kind, int level, int targetLevel) {
    const std::string fired = std::to_string(kind) + "/" + std::to_string(level);
    const std::string target = "3/" + std::to_string(targetLevel);
    return gridOf({"1c1 2 4 5 3 2c2 1",
                   "4 5 1 3 2 4 5",
                   "2 3 2/2 5 9/2 1 2",
                   (".h1 3 5 " + fired + " " + target + " 4 3").c_str(),
                   "5 1 3 4 5 1 4",
                   "1 2 4 3 1 3 2",
                   "4 4 5 4 1 2 3"});
}

TEST_P(EveryFiring, ComesToRestWithNothingHeldOrLeftOver) {
    const Firing firing = GetParam();
    const Vec2 directions[] = {Vec2(1, 0), Vec2(0, 1), Vec2(-1, 0), Vec2(0, -1), Vec2(0, 0), Vec2(1, 1)};
    for (int level = 2; level <= firing.maxLevel; ++level) {
        for (const Vec2& direction : directions) {
            for (int targetLevel : firing.kind == 2 ? std::vector<int>{1, 3} : std::vector<int>{1}) {
                SCOPED_TRACE("kind " + std::to_string(firing.kind) + " level " + std::to_string(level) +
                             " direction (" + std::to_string(int(direction.x)) + ", " +
                             std::to_string(int(direction.y)) + ") target level " + std::to_string(targetLevel));
                ASSERT_NE(build(balanceGrid(firing.kind, level, targetLevel)), nullptr);
                queue(3, 3, direction, firing.kind == 2 ? fruit(4, 3) : nullptr);
                EXPECT_TRUE(testsupport::runUntil([&] { return atRest(); }, 30.0));
                EXPECT_EQ(level_->getBusyCount(), 0);
                EXPECT_EQ(level_->activeEffects.size(), 0u);
                EXPECT_EQ(level_->effectsToFree.size(), 0u);
                EXPECT_EQ(level_->destroyQueue.size(), 0u);
                EXPECT_EQ(fruitsTakenByEffects(), 0);
                EXPECT_EQ(logLinesContaining(GameScene::BUSY_BELOW_ZERO), 0);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryFiring,
                         ::testing::Values(Firing{1, 4}, Firing{2, 4}, Firing{3, 4}, Firing{4, 4}, Firing{5, 4},
                                           Firing{6, 4}, Firing{7, 4}, Firing{8, 3}, Firing{9, 4}),
                         [](const ::testing::TestParamInfo<Firing>& firing) {
                             return "Kind" + std::to_string(firing.param.kind);
                         });

// ---- Marks ----

TEST_F(SpecialEffects, LineDestroysItsRowButSparesTapsAndUpgradedSpinnersAndHitsBareCovers) {
    ASSERT_NE(build(gridOf({"3 4 5 1 2",
                            "2/2 9 1/2 5 .h1",
                            "4 5 1 2 3",
                            "4 4 5 4 1"})),
              nullptr);
    level_->createEffect(Vec2(2, 1), Vec2(1, 0), 2, 1, 1, nullptr, nullptr);
    level_->destroyQueue.push_back(fruit(2, 1));
    // The fruit beside on the right is one step away; the bare cover two steps.
    EXPECT_FLOAT_EQ(fruit(3, 1)->getDelayDestroy(), 1.1f);
    EXPECT_FLOAT_EQ(fruit(1, 1)->getDelayDestroy(), 0.0f);
    EXPECT_FLOAT_EQ(fruit(0, 1)->getDelayDestroy(), 0.0f);
    EXPECT_FLOAT_EQ(fruit(2, 0)->getDelayDestroy(), 0.0f);
    EXPECT_FLOAT_EQ(fruit(2, 2)->getDelayDestroy(), 0.0f);
    // One hit on the longest side: 1.4 + 0.1.
    EXPECT_FLOAT_EQ(fruit(2, 1)->getDelayDestroy(), 1.5f);
    EXPECT_TRUE(fruit(2, 1)->isEffect());
    const auto due = level_->cellAt(4, 1)->setTimeDestroy(1.25f);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_FLOAT_EQ(due[0].first, 1.2f);
    EXPECT_FLOAT_EQ(due[0].second, 0.0f);

    FruitSprite* tap = fruit(1, 1);
    FruitSprite* spinner = fruit(0, 1);
    EXPECT_EQ(runAndCollectDeaths(), (std::set<Cell>{{2, 1}, {3, 1}}));
    EXPECT_EQ(fruit(1, 1), tap);
    EXPECT_EQ(fruit(0, 1), spinner);
}

TEST_F(SpecialEffects, LineMarksByDirectionAndReach) {
    struct Row {
        const char* name;
        Vec2 direction;
        // Expected destroy delay of the fired fruit and of the fruit at (0, 5).
        float own;
        float far;
    };
    const Row rows[] = {
        // Every step of a line without direction lands on its own cell.
        {"no direction", Vec2(0, 0), 1.1f, 0.0f},
        // Along the column from the top edge: five steps reach the bottom row.
        {"down the column", Vec2(0, 1), 1.9f, 1.5f},
        {"along the row", Vec2(1, 0), 1.6f, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(build(gridOf({"1/2 2 3", "3 4 5", "5 1 2", "2 3 4", "5 1 4", "4 4 5"})), nullptr);
        level_->createEffect(Vec2(0, 0), row.direction, 2, 1, 2, nullptr, nullptr);
        EXPECT_FLOAT_EQ(fruit(0, 0)->getDelayDestroy(), row.own);
        EXPECT_FLOAT_EQ(fruit(0, 5)->getDelayDestroy(), row.far);
        level_->destroyQueue.push_back(fruit(0, 0));
        EXPECT_TRUE(testsupport::runUntil([&] { return atRest(); }, 30.0));
    }
}

TEST_F(SpecialEffects, LevelTwoLineMatchedBothWaysFiresAsACross) {
    ASSERT_NE(build(gridOf({"3 4 5 1 2", "2 3 1/2 5 4", "4 5 1 2 3", "5 1 2 4 1", "4 4 5 4 2"})), nullptr);
    queue(2, 1, Vec2(1, 1));
    std::set<Cell> cross;
    for (int c = 0; c < 5; ++c) cross.insert({c, 1});
    for (int r = 0; r < 5; ++r) cross.insert({2, r});
    EXPECT_EQ(runAndCollectDeaths(), cross);
}

TEST_F(SpecialEffects, RingShieldsAnUpgradedSpinnerAndSkipsTaps) {
    ASSERT_NE(build(gridOf({"3 4 5 1", "2/2 1/3 9 2", "4 5 1 3", "4 4 5 4"})), nullptr);
    FruitSprite* spinner = fruit(0, 1);
    FruitSprite* tap = fruit(2, 1);
    queue(1, 1, Vec2(1, 0));
    const std::set<Cell> died = runAndCollectDeaths();
    EXPECT_EQ(died.count({0, 1}), 0u);
    EXPECT_EQ(died.count({2, 1}), 0u);
    EXPECT_EQ(died, (std::set<Cell>{{0, 0}, {1, 0}, {2, 0}, {1, 1}, {0, 2}, {1, 2}, {2, 2}}));
    EXPECT_EQ(spinner->getLevel(), 2);
    EXPECT_FALSE(spinner->isDestroy());
    EXPECT_FALSE(tap->isDestroy());
}

TEST_F(SpecialEffects, RingShieldTurnsAwayFromTheBlast) {
    ASSERT_NE(build(gridOf({"3 4 5 1", "2/2 1/3 4 2", "4 5 1 3", "4 4 5 4"})), nullptr);
    queue(1, 1, Vec2(1, 0));
    FruitSprite* spinner = fruit(0, 1);
    // The ring starts when the burst ends (1 s) and reaches the spinner's ring slot 0.5 s + 0.1 s
    // per earlier target later.
    testsupport::runFor(2.6);
    bool shielded = false;
    for (engine::Node* child : level_->boardNode->getChildren()) {
        if (child != spinner && child->getPosition() == spinner->getPosition() &&
            child->getLocalZOrder() == spinner->getLocalZOrder() && dynamic_cast<WSprite*>(child) &&
            child->getRotation() == WSupport::getDirectionByRotate(Vec2(1, 1), Vec2(0, 1))) {
            shielded = true;
        }
    }
    EXPECT_TRUE(shielded);
    EXPECT_TRUE(testsupport::runUntil([&] { return atRest(); }, 30.0));
}

TEST_F(SpecialEffects, KindThreeRaisesWhatItReachesAndDestroysOnlyItself) {
    ASSERT_NE(build(gridOf({"1 2 4 2", "5 3/2 1 3", "2 4 5 1", "4 4 5 4"})), nullptr);
    FruitSprite* left = fruit(0, 1);
    FruitSprite* right = fruit(2, 1);
    right->setQuantity(9, false);
    queue(1, 1, Vec2(1, 0));
    EXPECT_EQ(runAndCollectDeaths(), (std::set<Cell>{{1, 1}}));
    EXPECT_EQ(left->getQuantity(), 2);
    EXPECT_EQ(right->getQuantity(), 9);
}

TEST_F(SpecialEffects, SpinnerPathsDecideWhatDies) {
    struct Row {
        const char* name;
        const char* grid;
        Vec2 direction;
        std::set<Cell> died;
    };
    const Row rows[] = {
        // No fruit of the target's kind to the right: only the spinner and its target go.
        {"finds nothing", "1 2 4 5 1\n3 2/2 4 5 1\n5 1 2 4 5\n", Vec2(1, 0), {{1, 1}, {2, 1}}},
        // A fruit of the target's kind further on: every recorded cell on the way dies.
        {"finds one", "1 2 3 5 1\n3 2/2 4 5 4\n5 1 2 3 5\n", Vec2(1, 0), {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        // A level-3 target: at the found fruit, chained spinners run along the column wherever a
        // fruit of that kind stands there.
        {"chains", "1 2 3 5 7\n3 2/2 7/3 5 7\n5 1 2 3 5\n", Vec2(1, 0),
         {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(build(row.grid), nullptr);
        queue(1, 1, row.direction, fruit(2, 1));
        EXPECT_EQ(runAndCollectDeaths(), row.died);
        EXPECT_EQ(level_->getBusyCount(), 0);
    }
}

TEST_F(SpecialEffects, TomatoBeamsAndAFiringWithoutItsFruit) {
    ASSERT_NE(build(gridOf({"1 2 3 2", "5 4/2 1 3", "2 3 5 1", "4 4 5 4"})), nullptr);
    FruitSprite* tomato = fruit(1, 1);
    tomato->setListRandom({Vec2(0, 0), Vec2(2, 2)});
    level_->createEffect(Vec2(1, 1), Vec2(1, 0), 2, 4, 1, tomato, nullptr);
    EXPECT_FLOAT_EQ(fruit(0, 0)->getDelayDestroy(), 1.0f);
    EXPECT_FLOAT_EQ(fruit(2, 2)->getDelayDestroy(), 1.0f);
    EXPECT_FLOAT_EQ(tomato->getDelayDestroy(), 1.0f);
    EXPECT_FLOAT_EQ(fruit(2, 0)->getDelayDestroy(), 0.0f);
    // The beams point at their targets; the demo beam picture has a height, a missing one none.
    int beams = 0;
    for (EffectSprite* effect : level_->effectsToFree) {
        auto* beam = dynamic_cast<engine::ProgressTimer*>(effect->getUserObject());
        if (!beam) continue;
        ++beams;
        const Vec2 target = beams == 1 ? level_->positionOfCell(0, 0) : level_->positionOfCell(2, 2);
        const float height = beam->getContentSize().height;
        const float distance = WSupport::countDistance(beam->getPosition(), target);
        EXPECT_FLOAT_EQ(beam->getPercentage(), height > 0.0f ? std::min(100.0f, distance * 100.0f / height) : 0.0f);
        EXPECT_FLOAT_EQ(beam->getRotation(), WSupport::getDirectionByRotate(beam->getPosition(), target));
    }
    EXPECT_EQ(beams, 2);
    EXPECT_TRUE(testsupport::runUntil([&] { return level_->getBusyCount() == 0; }, 5.0));

}

TEST_F(SpecialEffects, TomatoFiringWithoutItsFruitMarksNothingAndGivesItsCountBack) {
    ASSERT_NE(build(gridOf({"1 2 3 _", "2 3 1 2", "4 4 5 4"})), nullptr);
    ASSERT_EQ(fruit(3, 0), nullptr);
    level_->createEffect(Vec2(3, 0), Vec2(1, 0), 2, 4, 1, nullptr, nullptr);
    EXPECT_EQ(level_->getBusyCount(), 1);
    EXPECT_FALSE(delaysPending());
    EXPECT_TRUE(testsupport::runUntil([&] { return level_->getBusyCount() == 0; }, 1.5));
    EXPECT_TRUE(testsupport::runUntil([&] { return atRest(); }, 30.0));
}

TEST_F(SpecialEffects, CellChangeTurnsItsTargetsAndLandingFruitsGetTheRate) {
    ASSERT_NE(build(gridOf({"1 2 3 2", "5 6/3 1 3", "2 3 5 1", "4 4 5 4"})), nullptr);
    queue(1, 1, Vec2(1, 0));
    EXPECT_TRUE(testsupport::runUntil([&] { return atRest(); }, 30.0));
    for (int c = 0; c <= 2; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(level_->cellAt(c, 1)->getID(), 3);
        ASSERT_NE(fruit(c, 1), nullptr);
        EXPECT_EQ(fruit(c, 1)->getRate(), 1);
    }
    EXPECT_NE(level_->cellAt(1, 0)->getID(), 3);
    EXPECT_NE(level_->cellAt(3, 1)->getID(), 3);
}

TEST_F(SpecialEffects, FiringsWithoutAnEffectLetTheirFruitDie) {
    // A run of four's special, a level-2 water tap and a cell change pointing off its axes make
    // nothing that would give their fruit back: each dies like a plain fruit and counts.
    struct Row {
        const char* fired;
        Vec2 direction;
        int code;
    };
    const Row rows[] = {{"7/2", Vec2(1, 0), 16}, {"9/2", Vec2(0, 0), 18}, {"6/3", Vec2(-1, 0), 24}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fired);
        ASSERT_NE(build(std::string("1 2 3 2\n5 ") + row.fired + " 1 3\n2 3 5 1\n4 4 5 4\n"), nullptr);
        queue(1, 1, row.direction);
        EXPECT_EQ(runAndCollectDeaths(), (std::set<Cell>{{1, 1}}));
        bool counted = false;
        for (const Vec2& entry : level_->fruitStatistics) counted = counted || int(entry.x) == row.code;
        EXPECT_TRUE(counted);
    }
}

}  // namespace
