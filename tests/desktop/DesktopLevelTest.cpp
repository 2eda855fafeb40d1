// The desktop host's level play: a scripted swipe on the first level, and an autoplayed range
// of levels.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/DesktopHost.h"
#include "desktop/HostOptions.h"
#include "desktop/TouchScript.h"
#include "engine/director/Director.h"
#include "gameplay/GameScene.h"
#include "support/engine/EngineFixture.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSupport.h"
#include "level_driver/LevelDriver.h"

namespace {

using desktop::HostOptions;

// Gives the level tests the data folder and a line counter, and clears what a played level leaves
// in shared objects.
class DesktopLevelRun : public testsupport::EngineFixture {
protected:
    void TearDown() override {
        // The pool and the texture checks are process-wide, so they are reset before the engine
        // fixture is torn down; otherwise the next test would start with this one's leftovers.
        WPoolManager::getInstance()->resetForTests();
        WSupport::clearTextureChecksForTesting();
        testsupport::EngineFixture::TearDown();
    }

    static std::string data() {
        const char* folder = std::getenv("GAME_TEST_DATA");
        return folder ? folder : "";
    }

    // Counts the lines that contain `prefix` at any position, so text printed ahead of it does not
    // matter. A line counts once, however often it matches.
    int linesStartingWith(const std::string& prefix) {
        int n = 0;
        for (const std::string& line : logs().lines()) n += line.find(prefix) != std::string::npos ? 1 : 0;
        return n;
    }
};

TEST_F(DesktopLevelRun, AScriptedSwipePlaysItsMoveAndPrintsWhatItCaused) {
    // The first move the game's hint finds, in view pixels.
    leveldriver::LevelDriver driver;
    // A first run of the same level and data only finds out where to swipe; the host then plays
    // the level from the start with those coordinates.
    leveldriver::DriverOptions probe;
    probe.level = 1;
    probe.dataDir = data();
    GameScene* scene = driver.start(probe);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(testsupport::runUntil([scene] { return leveldriver::PlayLoop::acceptsSwipe(*scene); }, 30.0));
    // A guide asks for its own swap; otherwise the hint's move.
    engine::Vec2 first;
    engine::Vec2 second;
    // The step is checked against the two guided swaps before it is used as an index, and a swap
    // needs both of its cells.
    const int step = scene->guideStep;
    if (scene->guideShown && step >= 0 && step < 2 && scene->guideSwap[static_cast<size_t>(step)].size() >= 2) {
        first = scene->guideSwap[static_cast<size_t>(step)][0];
        second = scene->guideSwap[static_cast<size_t>(step)][1];
    } else {
        const HintMove hint = scene->searchHint();
        ASSERT_TRUE(hint.found);
        first = hint.from;
        second = hint.to;
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 world =
        scene->boardNode->toWorldSpace(scene->positionOfCell(static_cast<int>(first.x), static_cast<int>(first.y)));
    const engine::Vec2 from = director->glToView(world);
    // Drags 60 units towards the second cell. Rows count downwards while world y grows upwards,
    // hence the swapped y terms: from row 2 to row 3 gives (2 - 3) * 60 = -60, which is down.
    const engine::Vec2 to =
        director->glToView(world + engine::Vec2((second.x - first.x) * 60.0f, (first.y - second.y) * 60.0f));
    // Stopped before the host is built, because both run on the one shared director.
    driver.stop(nullptr);

    HostOptions options;
    options.level = 1;
    options.dataDir = data();
    // 1200 frames are 20 s at 60 a second, which leaves about 15 s after the swipe for its results
    // to be printed.
    options.frames = 1200;
    options.printBoard = true;
    const double at = 5.0;  // well after the board has settled and the guide shows
    auto touchAt = [](double time, desktop::ScriptedTouch::Phase phase, engine::Vec2 point) {
        desktop::ScriptedTouch touch;
        touch.time = time;
        touch.phase = phase;
        touch.id = 1;
        touch.x = point.x;
        touch.y = point.y;
        return touch;
    };
    std::vector<desktop::ScriptedTouch> touches = {
        touchAt(at, desktop::ScriptedTouch::Phase::Began, from),
        touchAt(at + 0.05, desktop::ScriptedTouch::Phase::Moved, to),
        touchAt(at + 0.1, desktop::ScriptedTouch::Phase::Ended, to),
    };
    desktop::DesktopHost host(options, touches);
    EXPECT_EQ(host.run(), 0);
    EXPECT_EQ(linesStartingWith("cell (0,0) centre at view pixel"), 1);
    EXPECT_GE(linesStartingWith("board: move "), 1);
    EXPECT_GE(linesStartingWith("board: moves left 39"), 1);
    EXPECT_GE(linesStartingWith("board: score "), 1);
}

TEST_F(DesktopLevelRun, AutoplayedRangePrintsOneSummaryPerLevelAndSucceeds) {
    HostOptions options;
    options.levelsFrom = 1;
    options.levelsTo = 3;
    options.autoplay = true;
    options.dataDir = data();
    desktop::DesktopHost host(options, {});
    EXPECT_EQ(host.run(), 0);
    for (int level = 1; level <= 3; ++level) {
        // The space after the seed keeps a longer number from matching.
        EXPECT_EQ(linesStartingWith("level " + std::to_string(level) + " seed 5489 "), 1) << level;
    }
    // Levels 1 to 3 with one play each make three plays.
    EXPECT_EQ(linesStartingWith("host: 3 plays, 0 stuck"), 1);
}

}  // namespace
