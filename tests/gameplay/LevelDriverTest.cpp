// Whole levels played by the level driver on the demo data: the first level won, the second
// lost, every demo level ending, the same play twice giving the same moves, and no member of
// the level scene left unbuilt.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level_driver/TextGridLevel.h"
#include "state/DatabaseController.h"
#include "state/StructInformationGamePlay.h"
#include "state/TaskGame.h"
#include "tests/gameplay/DemoLevelFixture.h"

namespace gameplaytest {
namespace {

constexpr int DEMO_LEVELS = 363;

class LevelPlayTest : public DemoLevelTest {
protected:
    leveldriver::PlayResult playLevel(int level, std::uint32_t seed, bool render = false,
                                      const std::string& data = demoData()) {
        leveldriver::DriverOptions options;
        options.level = level;
        options.seed = seed;
        options.dataDir = data;
        options.render = render;
        return driver_.play(options);
    }

    // The end state every finished play must leave.
    static void expectCleanEnd(const leveldriver::PlayResult& result) {
        const leveldriver::PlayEndState& end = result.end;
        EXPECT_EQ(end.busyCount, 0);
        EXPECT_EQ(end.activeEffects, 0);
        EXPECT_EQ(end.effectsToFree, 0);
        EXPECT_EQ(end.destroyQueue, 0);
        EXPECT_EQ(end.taskFlights, 0);
        EXPECT_FALSE(end.boosterBusy);
        EXPECT_EQ(end.fruitsTakenByEffect, 0);
        EXPECT_EQ(end.busyRefusals, 0);
        EXPECT_EQ(end.resultRequests, 1);
        // Every node went back: a pool may only have grown by what the play made on top.
        for (const auto& pool : end.poolSizesBefore) {
            const auto after = end.poolSizesAfter.find(pool.first);
            ASSERT_NE(after, end.poolSizesAfter.end()) << pool.first;
            EXPECT_GE(after->second, pool.second) << pool.first;
        }
    }

    int calls(const std::string& prefix) const { return callCount(prefix); }
};

TEST_F(LevelPlayTest, FirstDemoLevelIsWonWithMovesToSpare) {
    for (std::uint32_t seed : {5489u, 1u, 2u}) {
        SCOPED_TRACE(seed);
        const leveldriver::PlayResult result = playLevel(1, seed);
        std::printf("%s\n", result.summary().c_str());
        EXPECT_EQ(result.outcome, leveldriver::Outcome::Won);
        EXPECT_GE(result.movesUsed, 1);
        EXPECT_LE(result.movesUsed, 40);
        EXPECT_GE(result.stars, 1);
        EXPECT_GT(result.score, 0);
        expectCleanEnd(result);
        EXPECT_EQ(calls("hook processShowResult true"), 1);
        EXPECT_EQ(calls("hook resultSetCallbacks"), 1);
        EXPECT_EQ(calls("hook resultSetPercent 100"), 1);
    }
}

TEST_F(LevelPlayTest, SecondDemoLevelIsLostWithEveryMoveUsed) {
    for (std::uint32_t seed : {5489u, 1u, 2u}) {
        SCOPED_TRACE(seed);
        const leveldriver::PlayResult result = playLevel(2, seed);
        std::printf("%s\n", result.summary().c_str());
        EXPECT_EQ(result.outcome, leveldriver::Outcome::Lost);
        EXPECT_EQ(result.movesUsed, 5);
        expectCleanEnd(result);
        EXPECT_EQ(calls("hook processShowResult false"), 1);
        EXPECT_EQ(calls("hook resultSetMissionFailed fruit%d,"), 1);
        EXPECT_EQ(calls("hook resultShowStar 0.5 -1 true"), 1);
    }
}

TEST_F(LevelPlayTest, TheSamePlayGivesTheSameMovesInAnyOrderAndWithRenderOn) {
    const leveldriver::PlayResult first = playLevel(3, 7u);
    const leveldriver::PlayResult other = playLevel(1, 5489u);
    const leveldriver::PlayResult again = playLevel(3, 7u);
    const leveldriver::PlayResult drawn = playLevel(3, 7u, true);
    EXPECT_EQ(first.summary(), again.summary());
    EXPECT_EQ(first.moves, again.moves);
    EXPECT_EQ(first.summary(), drawn.summary());
    EXPECT_EQ(first.moves, drawn.moves);
    EXPECT_NE(other.summary(), first.summary());
}

TEST_F(LevelPlayTest, PackedAndPlainDemoTreesPlayAlike) {
    const std::string plain = demoData();
    const std::string packed = plain + "-packed";
    if (!std::filesystem::exists(packed)) GTEST_SKIP() << "no packed demo tree beside " << plain;
    const leveldriver::PlayResult fromPlain = playLevel(1, 5489u, false, plain);
    const leveldriver::PlayResult fromPacked = playLevel(1, 5489u, false, packed);
    EXPECT_EQ(fromPlain.summary(), fromPacked.summary());
    EXPECT_EQ(fromPlain.moves, fromPacked.moves);
}

TEST_F(LevelPlayTest, BoostersFiredBeforeTheFirstMoveEachSpendOneAndLeaveTheBoardClean) {
    leveldriver::DriverOptions options;
    // A level without a tutorial guide: while a guide shows, the slots stay shut.
    options.level = 4;
    options.dataDir = demoData();
    options.boosterStock = {1, 1, 1, 1, 1};
    options.boosterPresses = {0, 1, 2, 3, 4};
    std::vector<int> stockAtEnd;
    options.onFrame = [&stockAtEnd](const GameScene& scene) {
        if (scene.resultShown == 0) return;
        stockAtEnd.clear();
        for (int item = 4; item <= 8; ++item) {
            stockAtEnd.push_back(DatabaseController::getInstance()->getItemValue(static_cast<ItemType>(item)));
        }
    };
    const leveldriver::PlayResult result = driver_.play(options);
    EXPECT_NE(result.outcome, leveldriver::Outcome::Stuck);
    expectCleanEnd(result);
    EXPECT_EQ(stockAtEnd, std::vector<int>(5, 0));
}

// A level holding every special there is, plain covers, a water tap, a spreading cover and
// dirt, whose fruit task the first match completes: the sweeps and bonus time fire it all.
std::shared_ptr<const leveldriver::TextGridLevel> everySpecialLevel() {
    StructInformationGamePlay record = leveldriver::TextGridLevel::defaultRecord();
    TaskGame task;
    task.kind = 2;
    task.quantity = 3;
    task.type = 1;
    record.tasks = {task};
    auto level = std::make_shared<leveldriver::TextGridLevel>(
        "1 1 2 3 4 5 2 3 4\n"
        "2 3 1 4 5 2 3 4 5\n"
        "1/2 2/2 3/2 4/2 5/2 6/2 7/2 9/2 8/2\n"
        "4 5 1 2 3 4 5 1 2\n"
        "1/3 2/3 3/3 4/3 5/3 6/3 7/3 9/3 8/3\n"
        "3 4 5 1 2 3 4 5 1\n"
        "1/4 2/4 3/4 4/4 5/4 6/4 7/4 9/4 2d\n"
        ".h1 .t 2s 3d 4 5 1 2 3\n");
    level->record(record);
    return level;
}

TEST_F(LevelPlayTest, EverySpecialFiresAndTheBoardEndsClean) {
    for (bool withBoosters : {false, true}) {
        SCOPED_TRACE(withBoosters);
        leveldriver::DriverOptions options;
        options.dataDir = demoData();
        options.fixture = everySpecialLevel();
        if (withBoosters) {
            options.boosterStock = {1, 1, 1, 1, 1};
            // The ones that may count fruits of the task last: once it is done, slots stay shut.
            options.boosterPresses = {4, 2, 0, 3, 1};
        }
        std::vector<int> stockAtEnd;
        int specialsLeft = -1;
        options.onFrame = [&stockAtEnd, &specialsLeft](const GameScene& scene) {
            if (scene.resultShown == 0) return;
            stockAtEnd.clear();
            for (int item = 4; item <= 8; ++item) {
                stockAtEnd.push_back(DatabaseController::getInstance()->getItemValue(static_cast<ItemType>(item)));
            }
            // Boxes (kind 8) are never fired by the sweep; every other upgraded fruit was.
            specialsLeft = 0;
            for (int c = 0; c < scene.columns(); ++c) {
                for (int r = 0; r < scene.rows(); ++r) {
                    const FruitSprite* fruit = scene.fruitAt(c, r);
                    if (fruit && fruit->getLevel() > 1 && fruit->getID() != 8) ++specialsLeft;
                }
            }
        };
        const leveldriver::PlayResult result = driver_.play(options);
        std::printf("%s\n", result.summary().c_str());
        EXPECT_EQ(result.outcome, leveldriver::Outcome::Won) << result.end.describe();
        EXPECT_EQ(specialsLeft, 0);
        expectCleanEnd(result);
        if (withBoosters) {
            EXPECT_EQ(stockAtEnd, std::vector<int>(5, 0));
        }
    }
}

// Every demo level, one case each so that the runner spreads them over the cores.
class DemoSweepTest : public LevelPlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(DemoSweepTest, EndsWonOrLostWithACleanBoard) {
    const leveldriver::PlayResult result = playLevel(GetParam(), 5489u);
    std::printf("%s\n", result.summary().c_str());
    EXPECT_NE(result.outcome, leveldriver::Outcome::Stuck) << result.summary() << ": " << result.end.describe();
    expectCleanEnd(result);
}

// A play under the address sanitizer costs about 250 times a release one, so that build plays
// every eighth level (a memory fault shows on any of them) and the release build plays them all.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSweepStep = 8;
#else
constexpr int kSweepStep = 1;
#endif
INSTANTIATE_TEST_SUITE_P(DemoLevels, DemoSweepTest, ::testing::Range(1, DEMO_LEVELS + 1, kSweepStep));

TEST(LevelSceneSources, NoMemberIsLeftUnbuilt) {
    const char* root = std::getenv("GAME_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    const std::filesystem::path folder = std::filesystem::path(root) / "src" / "gameplay";
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str().find("not built yet"), std::string::npos) << entry.path();
    }
    EXPECT_GT(files, 10);
}

}  // namespace
}  // namespace gameplaytest
