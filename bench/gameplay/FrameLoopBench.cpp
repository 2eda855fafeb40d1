// Cost of one frame of the level on a 9 x 9 board: busy (a cross, a spinner that chains into
// two more, the falls and the refill after them), steady (fruits falling and a trail advancing,
// nothing new started) and idle. Each iteration is one frame at 1/60 s; the level's own update
// is timed apart from the rest of the director's step, and heap allocations are counted.
// The argument switches the director's rendering on (1) or off (0).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/base/Random.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "bench/gameplay/BenchCounters.h"
#include "gameplay/GameScene.h"
#include "level_driver/GameplayWorld.h"
#include "level_driver/TextGridLevel.h"
#include "gameplay/LevelSource.h"
#include "state/DatabaseController.h"
#include "toolkit/WProgressTimer.h"

// The program's allocation count and its one level world (GameplayBench.cpp).

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Kinds cycle so that no row or column holds three alike.
std::string nineByNine() {
    std::string grid;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) grid += std::to_string((c + 2 * r) % 5 + 1) + (c < 8 ? " " : "\n");
    }
    return grid;
}

class FrameBench {
public:
    explicit FrameBench(bool render) : world_(gameplayBenchWorld()) {
        engine::Director::getInstance()->setRenderEnabled(render);
        engine::Random::shared().seed(5489);
        StructInformationGamePlay record = leveldriver::TextGridLevel::defaultRecord();
        record.tasks.push_back(TaskGame{2, 999, 0, 8});
        record.moves = 100000;
        leveldriver::TextGridLevel(nineByNine()).record(record).install();
        DatabaseController::getInstance()->setPlayTarget(1);
        scene_ = world_.buildScene();
        world_.attach(scene_.get());
        // The level's update is stepped by hand so that it can be timed alone.
        scene_->unschedule(GameScene::UPDATE_GAME_KEY);
        runToRest();
    }

    ~FrameBench() {
        world_.remove(scene_.get());
        scene_.reset();
        engine::AutoreleasePool::current().drain();
        LevelSource::install(nullptr);
        engine::Director::getInstance()->setRenderEnabled(true);
    }

    GameScene& scene() { return *scene_; }

    // One frame; adds the level's own share and the rest of the step to the totals.
    void frame() {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        engine::Director::getInstance()->step(kFrame);
        const auto stepped = Clock::now();
        scene_->updateGame(kFrame);
        const auto end = Clock::now();
        restSeconds_ += std::chrono::duration<double>(stepped - start).count();
        updateSeconds_ += std::chrono::duration<double>(end - stepped).count();
    }

    bool atRest() const {
        return leveldriver::isBoardIdle(*scene_) && scene_->activeEffects.empty() && scene_->effectsToFree.empty() &&
               scene_->destroyQueue.empty();
    }

    void runToRest() {
        for (int i = 0; i < 60 * 60 && !atRest(); ++i) frame();
    }

    // The busy start: a level-4 cross in the middle and a spinner whose level-3 target finds a
    // fruit of its kind with two more beside it.
    void fireBusyBoard() {
        FruitSprite* cross = dress(4, 4, 1, 2);
        cross->setDirection(engine::Vec2(1, 1));
        scene_->destroyQueue.push_back(cross);
        FruitSprite* spinner = dress(1, 1, 2, 2);
        FruitSprite* target = dress(2, 1, 7, 3);
        dress(6, 1, 7, 1);
        dress(6, 0, 7, 1);
        dress(6, 3, 7, 1);
        spinner->setDirection(engine::Vec2(1, 0));
        spinner->setUserObject(target);
        scene_->destroyQueue.push_back(spinner);
    }

    void resetTotals() {
        updateSeconds_ = 0.0;
        restSeconds_ = 0.0;
    }
    double updateSeconds() const { return updateSeconds_; }
    double restSeconds() const { return restSeconds_; }

private:
    FruitSprite* dress(int column, int row, int kind, int level) {
        FruitSprite* fruit = scene_->fruitAt(column, row);
        if (fruit->getID() != kind) fruit->setID(kind, true);
        fruit->setLevel(level, false);
        return fruit;
    }

    leveldriver::GameplayWorld& world_;
    engine::RefPtr<GameScene> scene_;
    double updateSeconds_ = 0.0;
    double restSeconds_ = 0.0;
};

void report(benchmark::State& state, const FrameBench& bench, long long allocated, long long frames) {
    const double n = static_cast<double>(frames > 0 ? frames : 1);
    state.counters["updateGame_us"] = bench.updateSeconds() * 1e6 / n;
    state.counters["rest_of_step_us"] = bench.restSeconds() * 1e6 / n;
    state.counters["allocs_per_frame"] = static_cast<double>(allocated) / n;
}

void BM_FrameBusyBoard(benchmark::State& state) {
    FrameBench bench(state.range(0) != 0);
    bench.fireBusyBoard();
    bench.resetTotals();
    long long allocated = 0;
    long long frames = 0;
    for (auto _ : state) {
        if (bench.atRest()) {
            state.PauseTiming();
            bench.fireBusyBoard();
            state.ResumeTiming();
        }
        const long long before = gameplayBenchAllocations();
        bench.frame();
        allocated += gameplayBenchAllocations() - before;
        ++frames;
    }
    report(state, bench, allocated, frames);
}
BENCHMARK(BM_FrameBusyBoard)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FrameSteadyBoard(benchmark::State& state) {
    FrameBench bench(state.range(0) != 0);
    GameScene& scene = bench.scene();
    // A spinner in flight with its trail, which the loop stretches every frame.
    EffectSprite* spinner = scene.obtainEffect(2);
    WProgressTimer* trail = WProgressTimer::create("effect_bonus2.png");
    scene.boardNode->addChild(spinner);
    scene.boardNode->addChild(trail);
    spinner->setUserObject(trail);
    spinner->setObjectEffect(scene.fruitAt(0, 8));
    spinner->setVisible(true);
    scene.activeEffects.push_back(spinner);
    // A row of fruits falling from far above, lifted again before they land.
    auto lift = [&scene] {
        for (int c = 0; c < 9; ++c) {
            FruitSprite* fruit = scene.fruitAt(c, 0);
            fruit->setPosition(scene.positionOfCell(c, 0) + engine::Vec2(0.0f, 20000.0f));
            fruit->setMoving(true);
            fruit->setSpeed(700.0f);
        }
    };
    lift();
    for (int i = 0; i < 3; ++i) bench.frame();
    bench.resetTotals();
    long long allocated = 0;
    long long frames = 0;
    for (auto _ : state) {
        if (scene.fruitAt(0, 0)->getPositionY() - scene.positionOfCell(0, 0).y < 2000.0f) {
            state.PauseTiming();
            lift();
            state.ResumeTiming();
        }
        const long long before = gameplayBenchAllocations();
        bench.frame();
        allocated += gameplayBenchAllocations() - before;
        ++frames;
    }
    report(state, bench, allocated, frames);
    scene.activeEffects.eraseObject(spinner);
    spinner->setUserObject(nullptr);
    spinner->setDestroy(true);
}
BENCHMARK(BM_FrameSteadyBoard)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FrameIdleBoard(benchmark::State& state) {
    FrameBench bench(state.range(0) != 0);
    for (int i = 0; i < 3; ++i) bench.frame();
    bench.resetTotals();
    long long allocated = 0;
    long long frames = 0;
    for (auto _ : state) {
        const long long before = gameplayBenchAllocations();
        bench.frame();
        allocated += gameplayBenchAllocations() - before;
        ++frames;
    }
    report(state, bench, allocated, frames);
}
BENCHMARK(BM_FrameIdleBoard)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
