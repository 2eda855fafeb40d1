// Whole levels played by the level driver, render off: one play of level 1, level 2 and the
// largest demo level (time from attach to result; the set-up of each play is reported apart),
// every demo level in a row (plays and frames per second), and the heap allocations of a
// steady-state frame (the board idle before and after it) and of a whole play.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/gameplay/BenchCounters.h"
#include "gameplay/GameScene.h"
#include "level_driver/GameplayWorld.h"
#include "level_driver/LevelDriver.h"
#include "level_driver/StateWorld.h"

namespace {

constexpr int DEMO_LEVELS = 363;

// Allocations of the frames in which the board stood idle before and after, and of the play.
struct AllocationWatch {
    long long atLastFrame = 0;
    bool idleBefore = false;
    size_t movesBefore = 0;
    long long steadyAllocations = 0;
    long long steadyFrames = 0;

    void frame(const GameScene& scene) {
        const long long now = gameplayBenchAllocations();
        const bool idle = leveldriver::isBoardIdle(scene) && scene.resultShown == 0;
        if (idleBefore && idle) {
            steadyAllocations += now - atLastFrame;
            ++steadyFrames;
        }
        idleBefore = idle;
        atLastFrame = now;
    }
};

leveldriver::DriverOptions demoPlay(int level) {
    leveldriver::DriverOptions options;
    options.level = level;
    options.dataDir = leveldriver::StateWorld::demoDataRoot();
    return options;
}

void BM_PlayLevel(benchmark::State& state) {
    const int level = state.range(0) > 0 ? static_cast<int>(state.range(0)) : largestDemoLevel();
    leveldriver::LevelDriver driver;
    double setUp = 0.0;
    long long frames = 0;
    long long playAllocations = 0;
    AllocationWatch watch;
    for (auto _ : state) {
        state.PauseTiming();
        leveldriver::DriverOptions options = demoPlay(level);
        options.onFrame = [&watch](const GameScene& scene) { watch.frame(scene); };
        GameScene* scene = driver.start(options);
        state.ResumeTiming();
        if (!scene) {
            state.SkipWithError("level not set up");
            break;
        }
        const long long before = gameplayBenchAllocations();
        leveldriver::PlayLoop loop(*scene, leveldriver::PlayLoopOptions());
        while (loop.step() == leveldriver::PlayLoop::State::Playing) options.onFrame(*scene);
        playAllocations += gameplayBenchAllocations() - before;
        state.PauseTiming();
        const leveldriver::PlayResult result = driver.stop(&loop);
        setUp += result.setUpSeconds;
        frames += result.frames;
        state.SetLabel(result.summary());
        state.ResumeTiming();
    }
    const double plays = static_cast<double>(state.iterations());
    state.counters["level"] = level;
    state.counters["setup_ms"] = benchmark::Counter(setUp * 1000.0 / plays);
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames) / plays);
    state.counters["allocs_per_play"] = benchmark::Counter(static_cast<double>(playAllocations) / plays);
    state.counters["allocs_per_idle_frame"] =
        watch.steadyFrames > 0 ? static_cast<double>(watch.steadyAllocations) / static_cast<double>(watch.steadyFrames)
                               : 0.0;
}
BENCHMARK(BM_PlayLevel)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlayEveryDemoLevel(benchmark::State& state) {
    leveldriver::LevelDriver driver;
    long long frames = 0;
    int plays = 0;
    int stuck = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int level = 1; level <= DEMO_LEVELS; ++level) {
            const leveldriver::PlayResult result = driver.play(demoPlay(level));
            frames += result.frames;
            ++plays;
            stuck += result.outcome == leveldriver::Outcome::Stuck ? 1 : 0;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["plays_per_s"] = static_cast<double>(plays) / seconds;
    state.counters["frames_per_s"] = static_cast<double>(frames) / seconds;
    state.counters["stuck"] = stuck;
}
BENCHMARK(BM_PlayEveryDemoLevel)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
