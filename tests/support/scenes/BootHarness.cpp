/*
 * Boots the whole game inside a test and drives it frame by frame. Booting finds the demo data,
 * makes the writable folder and overrides the wall clock before boot_ prepares and launches; a
 * missing data tree or scratch folder is reported as a test failure. From then on the running and
 * waiting calls advance the game through frame(). The root and screen are looked up on each call,
 * so they follow scene changes. The free functions read idle pool sizes and build a small level.
 */
#include "support/scenes/BootHarness.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/base/WallClock.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "level_driver/TextGridLevel.h"
#include "scenes/BaseScene.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSprite.h"
#include "support/ui/NodeTouches.h"
#include "tools/testsupport/ScratchFolder.h"

namespace testsupport {

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr double kWallLimitSeconds = 60.0;
}  // namespace

BootSettings offlineSettings() {
    BootSettings settings;
    settings.offline = true;
    return settings;
}

BootHarness::BootHarness(BootSettings settings)
    : settings_(std::move(settings)),
      scratch_(std::make_unique<ScratchFolder>("boot")),
      logs_(std::make_unique<engine::testing::LogCapture>()),
      clock_(std::make_shared<std::int64_t>(settings_.wallClockMs)) {}

// The clock override is global and would otherwise last into the next test.
BootHarness::~BootHarness() { engine::WallClock::clearOverrides(); }

bool BootHarness::boot() {
    // A folder given in the settings wins over the environment variable.
    std::string data = settings_.dataDir;
    if (data.empty()) {
        const char* env = std::getenv("GAME_TEST_DATA");
        data = env != nullptr ? env : "";
    }
    if (data.empty() || !std::filesystem::exists(data + "/Resources_encrytion")) {
        ADD_FAILURE() << "no demo data tree at '" << data << "'";
        return false;
    }
    if (scratch_->path().empty()) {
        ADD_FAILURE() << "no scratch folder";
        return false;
    }
    writable_ = settings_.writableDir.empty() ? scratch_->path() + "writable/" : settings_.writableDir;
    // Code that appends a file name to this path relies on the closing slash.
    if (writable_.back() != '/') writable_ += '/';
    std::filesystem::create_directories(writable_);
    // The overrides hold their own share of the clock value instead of pointing at the harness.
    // They read it at each call, so a changed value shows at once.
    std::shared_ptr<std::int64_t> clock = clock_;
    if (settings_.wallClockFollowsFrames) {
        engine::WallClock::setOverride([clock] {
            // Total time is in seconds: after 2.5 s of frames the clock reads the start value plus
            // 2500 ms.
            return *clock + static_cast<std::int64_t>(engine::Director::getInstance()->getTotalTime() * 1000.0);
        });
    } else {
        engine::WallClock::setOverride([clock] { return *clock; });
    }

    desktop::BootOptions options;
    options.width = settings_.width;
    options.height = settings_.height;
    options.dataDir = data;
    options.writableDir = writable_;
    options.seed = settings_.seed;
    options.offline = settings_.offline;
    options.loggedInId = settings_.loggedInId;
    boot_.prepare(options);
    // Runs between prepare and launch, so a test can put files in the writable folder before the
    // game starts.
    if (settings_.beforeLaunch) settings_.beforeLaunch(writable_);
    return boot_.launch();
}

void BootHarness::frame() {
    // The wait comes before the step, and runFor and runUntil both go through here, so neither can
    // skip it.
    boot_.waitForServerReply();
    engine::Director::getInstance()->step(kFrame);
}

void BootHarness::runFor(double seconds) {
    // Counted in frames, not in frame time: while the frame loop is stopped no time passes.
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    // Adding 0.5 rounds to the nearest frame: 0.33 s is 19.8 frames, which becomes 20 and not 19.
    for (int i = 0; i < frames; ++i) frame();
}

bool BootHarness::runUntil(const std::function<bool()>& predicate, double maxSeconds) {
    const double end = frameTime() + maxSeconds;
    const auto wallEnd = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWallLimitSeconds);
    while (!predicate()) {
        // A stopped frame loop never reaches the frame-time limit, so 60 s of real time end the
        // wait as well. The message names the frame-time limit in both cases.
        if (frameTime() >= end || std::chrono::steady_clock::now() >= wallEnd) {
            ADD_FAILURE() << "condition not reached within " << maxSeconds << " s of frame time";
            return false;
        }
        frame();
    }
    return true;
}

bool BootHarness::runUntilScreen(SceneType type, double maxSeconds) {
    return runUntil(
        [this, type] {
            const engine::Node* s = screen();
            BaseScene* r = root();
            // The root needs no null check of its own, as screen() is null without one. A curtain
            // at opacity 0 may still have an action to run, so the change counts as over only when
            // both are zero.
            return s != nullptr && s->getTag() == type && r->getCurtain()->getOpacity() == 0 &&
                   r->getCurtain()->runningActionCount() == 0;
        },
        maxSeconds);
}

BaseScene* BootHarness::root() const { return BaseScene::onRunningScene(); }

engine::Node* BootHarness::screen() const {
    BaseScene* r = root();
    return r != nullptr ? r->getCurrentScreen() : nullptr;
}

bool BootHarness::tapImage(const std::string& image) {
    WSprite* sprite =
        desktop::findVisibleSpriteByImage(engine::Director::getInstance()->getRunningScene(), image);
    // No match gives false without failing the test, so the caller has to check the result.
    if (sprite == nullptr) return false;
    tapNode(sprite);
    return true;
}

std::int64_t BootHarness::wallClockMs() const { return engine::WallClock::nowMilliseconds(); }

double BootHarness::frameTime() const { return engine::Director::getInstance()->getTotalTime(); }

const std::vector<std::string>& screenPools() {
    static const std::vector<std::string> pools = {"sprite",     "button",      "effectsprite",
                                                   "cellsprite", "fruitsprite", "wlabel"};
    return pools;
}

// Sizes come in the order of screenPools(), so two results can be compared entry by entry.
std::vector<int> idlePoolSizes() {
    std::vector<int> sizes;
    for (const std::string& pool : screenPools()) sizes.push_back(WPoolManager::getInstance()->getPoolSize(pool));
    return sizes;
}

// A 6 x 6 level with one task. No row or column starts with three equal numbers side by side, but
// swapping the 2 in the first line with the 1 below it makes 1 1 1, so one swap is enough for a
// match.
std::shared_ptr<leveldriver::TextGridLevel> rowLevel(int number, int moves, int kindOneFruits) {
    StructInformationGamePlay record = leveldriver::TextGridLevel::defaultRecord();
    record.moves = moves;
    TaskGame task;
    task.kind = 2;
    task.quantity = kindOneFruits;
    task.type = 1;
    record.tasks = {task};
    auto level = std::make_shared<leveldriver::TextGridLevel>(
        "1 1 2 3 4 5\n"
        "2 3 1 4 5 2\n"
        "3 4 5 1 2 3\n"
        "4 5 1 2 3 4\n"
        "5 2 3 4 1 5\n"
        "2 3 4 5 2 1\n");
    level->record(record).levelNumber(number);
    return level;
}

}  // namespace testsupport
