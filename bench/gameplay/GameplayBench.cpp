// Costs of the level scene on the GL thread, on the demo data: building and removing the
// largest level, building a board alone, and starting one frame animation. Heap allocations
// are counted by this program's own global operator new and reported per iteration.
//
// Run from the build folder (the demo data is <build>/demo), or set GAME_TEST_DATA.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/tilemap/TmxMap.h"
#include "bench/gameplay/BenchCounters.h"
#include "gameplay/GameScene.h"
#include "level_driver/GameplayWorld.h"
#include "state/DatabaseController.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSkeleton.h"

namespace {

std::atomic<long long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
// Every operator new above takes its memory from malloc, so free is the matching release.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// The engine, the level world and the demo level with the most pieces, made once.
struct BenchWorld {
    leveldriver::GameplayWorld world;
    int largestLevel = 1;
    int nineByNineLevel = 1;

    BenchWorld() {
        engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
        leveldriver::startHeadlessEngine(1080.0f, 1920.0f);
        world.begin();
        chooseLevels();
    }

    // Counts the non-empty tiles of each level's four layers.
    void chooseLevels() {
        engine::TmxMap* map = DatabaseController::getInstance()->getInforGame();
        if (map == nullptr) return;
        const auto& layers = map->getLayers();
        size_t most = 0;
        size_t mostNine = 0;
        for (size_t level = 0; level * 4 + 3 < layers.size(); ++level) {
            size_t pieces = 0;
            int columns = 0;
            int rows = 0;
            bool walls = false;
            bool covers = false;
            for (size_t k = 0; k < 4; ++k) {
                const engine::TmxLayer& layer = layers[level * 4 + k];
                for (int r = 0; r < layer.getRows(); ++r) {
                    for (int c = 0; c < layer.getColumns(); ++c) {
                        if (layer.gidAt(c, r) == 0) {
                            if (k == 0 && c < 9 && r < 9) walls = true;  // a hole in the board has walls around it
                            continue;
                        }
                        ++pieces;
                        if (k == 0) {
                            columns = std::max(columns, c + 1);
                            rows = std::max(rows, r + 1);
                        }
                        if (k == 3) covers = true;
                    }
                }
            }
            if (pieces > most) {
                most = pieces;
                largestLevel = static_cast<int>(level) + 1;
            }
            if (columns == 9 && rows == 9 && walls && covers && pieces > mostNine) {
                mostNine = pieces;
                nineByNineLevel = static_cast<int>(level) + 1;
            }
        }
    }

    // The one world, made by main before the benchmarks run and ended after them (a static
    // would end after the toolkit's own statics).
    static BenchWorld*& current() {
        static BenchWorld* world = nullptr;
        return world;
    }
    static BenchWorld& get() { return *current(); }
};

void endFrame() { engine::AutoreleasePool::current().drain(); }

void BM_LevelSceneCycle(benchmark::State& state) {
    BenchWorld& bench = BenchWorld::get();
    DatabaseController::getInstance()->setPlayTarget(bench.largestLevel);
    auto cycle = [&bench] {
        GameScene* scene = GameScene::scene();
        bench.world.attach(scene);
        bench.world.remove(scene);
        bench.world.recorder().releasePieces();
        endFrame();
    };
    cycle();  // warm: the pools and caches hold what a cycle needs
    long long allocated = 0;
    for (auto _ : state) {
        const long long before = allocations.load();
        cycle();
        allocated += allocations.load() - before;
    }
    state.counters["level"] = bench.largestLevel;
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LevelSceneCycle)->Unit(benchmark::kMillisecond);

void BM_CreateMap(benchmark::State& state) {
    BenchWorld& bench = BenchWorld::get();
    DatabaseController::getInstance()->setPlayTarget(bench.nineByNineLevel);
    engine::RefPtr<GameScene> scene(GameScene::scene());
    bench.world.attach(scene.get());
    long long allocated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WPoolManager::getInstance()->cleanObject(scene->boardNode, true, true);
        scene->holeEntrances.clear();
        scene->holeExits.clear();
        scene->riverCells.clear();
        scene->boardNode = engine::Node::create();
        scene->addChild(scene->boardNode);
        endFrame();
        const long long before = allocations.load();
        state.ResumeTiming();
        scene->createMap(scene->levelIndex, engine::Vec2(540.0f, 960.0f));
        allocated += allocations.load() - before;
    }
    bench.world.remove(scene.get());
    endFrame();
    state.counters["level"] = bench.nineByNineLevel;
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CreateMap)->Unit(benchmark::kMicrosecond);

void BM_ShowEffectStart(benchmark::State& state) {
    BenchWorld& bench = BenchWorld::get();
    DatabaseController::getInstance()->setPlayTarget(1);
    engine::RefPtr<GameScene> scene(GameScene::scene());
    bench.world.attach(scene.get());
    WSprite* sprite = WSprite::create("");
    scene->boardNode->addChild(sprite);
    long long allocated = 0;
    for (auto _ : state) {
        const long long before = allocations.load();
        scene->showEffect("effect1_1_1_%d.png", 1, 10, 0.1f, engine::Vec2(), nullptr, nullptr, false, sprite, false, 1);
        allocated += allocations.load() - before;
        state.PauseTiming();
        sprite->stopAllActions();
        endFrame();
        state.ResumeTiming();
    }
    bench.world.remove(scene.get());
    endFrame();
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ShowEffectStart)->Unit(benchmark::kMicrosecond);

// What a board fruit's skeleton costs: every body builds one each time its kind is set.
void BM_FruitSkeletonBuild(benchmark::State& state) {
    BenchWorld::get();
    long long allocated = 0;
    for (auto _ : state) {
        const long long before = allocations.load();
        engine::RefPtr<wcustom::WSkeleton> skeleton(wcustom::WSkeleton::createWithFile("fruit3.json", "fruit3.atlas", 1.0f));
        allocated += allocations.load() - before;
        state.PauseTiming();
        skeleton.reset();
        endFrame();
        state.ResumeTiming();
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FruitSkeletonBuild)->Unit(benchmark::kMicrosecond);

}  // namespace

// For the other benchmark files of this program.
long long gameplayBenchAllocations() { return allocations.load(); }
leveldriver::GameplayWorld& gameplayBenchWorld() { return BenchWorld::get().world; }
int largestDemoLevel() { return BenchWorld::get().largestLevel; }

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    {
        BenchWorld world;
        BenchWorld::current() = &world;
        benchmark::RunSpecifiedBenchmarks();
        world.world.end();
        leveldriver::stopHeadlessEngine();
        BenchWorld::current() = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
