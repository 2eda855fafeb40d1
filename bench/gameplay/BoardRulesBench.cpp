// Costs of the board rules on busy 9 x 9 boards: the move search and the hint, the match check
// of a settle frame, one gravity pass and the reshuffle of a stuck board. Heap allocations are
// counted by the program's own operator new and reported per iteration.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "bench/gameplay/BenchCounters.h"
#include "gameplay/GameScene.h"
#include "level_driver/GameplayWorld.h"
#include "level_driver/TextGridLevel.h"


namespace {

// Diagonal stripes of four kinds (no match, no move) with three fruits under covers; the
// variants below change one fruit.
// The only move is among the last exchanges the search tries (column 7, rows 7 and 8).
const char* const kLateMove =
    "1 2 3 4 1 2 3 4 1\n2 3 4 1 2 3 4 1 2\n3 4 1c1 2 3 4 1 2 3\n4 1 2 3 4 1 2 3 4\n1c1 2 3 4 1 2 3 4 1\n"
    "2 3 4 1 2 3c1 4 1 2\n3 4 1 2 3 4 1 2 3\n4 1 2 3 4 1 2 3 4\n1 2 3 4 1 2 3 4 3";
// A move in the first exchanges tried.
const char* const kEarlyMove =
    "3 2 3 4 1 2 3 4 1\n2 3 4 1 2 3 4 1 2\n3 4 1c1 2 3 4 1 2 3\n4 1 2 3 4 1 2 3 4\n1c1 2 3 4 1 2 3 4 1\n"
    "2 3 4 1 2 3c1 4 1 2\n3 4 1 2 3 4 1 2 3\n4 1 2 3 4 1 2 3 4\n1 2 3 4 1 2 3 4 1";
// Five kinds in diagonal stripes, stuck as well: the reshuffle's board (with four kinds almost
// every arrangement already holds a match, which a reshuffle must not leave).
const char* const kStuckFiveKinds =
    "1 2 3 4 5 1 2 3 4\n2 3 4 5 1 2 3 4 5\n3 4 5c1 1 2 3 4 5 1\n4 5 1 2 3 4 5 1 2\n5c1 1 2 3 4 5 1 2 3\n"
    "1 2 3 4 5 1c1 2 3 4\n2 3 4 5 1 2 3 4 5\n3 4 5 1 2 3 4 5 1\n4 5 1 2 3 4 5 1 2";
// The early board after its move: one group of three in column 0.
const char* const kOneGroup =
    "3 2 3 4 1 2 3 4 1\n3 2 4 1 2 3 4 1 2\n3 4 1c1 2 3 4 1 2 3\n4 1 2 3 4 1 2 3 4\n1c1 2 3 4 1 2 3 4 1\n"
    "2 3 4 1 2 3c1 4 1 2\n3 4 1 2 3 4 1 2 3\n4 1 2 3 4 1 2 3 4\n1 2 3 4 1 2 3 4 1";

void endFrame() { engine::AutoreleasePool::current().drain(); }

// A scene of `grid`, attached, its timers held and every fruit at rest on its cell.
engine::RefPtr<GameScene> boardScene(const char* grid) {
    leveldriver::TextGridLevel level(grid);
    level.install();
    engine::RefPtr<GameScene> scene(GameScene::scene());
    gameplayBenchWorld().attach(scene.get());
    scene->unschedule(GameScene::UPDATE_GAME_KEY);
    scene->unschedule(GameScene::UPDATE_EMO_KEY);
    for (int c = 0; c < scene->columns(); ++c) {
        for (int r = 0; r < scene->rows(); ++r) {
            FruitSprite* f = scene->fruitAt(c, r);
            if (!f) continue;
            f->setMoving(false);
            f->setPosition(scene->positionOfCell(c, r));
            f->setIndexCheck(scene->frameStamp);
        }
    }
    scene->delayTime = 0;
    return scene;
}

void removeScene(engine::RefPtr<GameScene>& scene) {
    gameplayBenchWorld().remove(scene.get());
    scene.reset();
    endFrame();
}

template <typename Body>
void measure(benchmark::State& state, Body body) {
    body();  // warm: buffers sized, pools and caches filled
    long long allocated = 0;
    for (auto _ : state) {
        const long long before = gameplayBenchAllocations();
        body();
        allocated += gameplayBenchAllocations() - before;
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
}

void BM_FindGroupMap(benchmark::State& state) {
    engine::RefPtr<GameScene> scene = boardScene(state.range(0) == 0 ? kLateMove : kEarlyMove);
    int found = 0;
    measure(state, [&] { found = scene->findGroupMap(); });
    state.counters["result"] = found;
    removeScene(scene);
}
BENCHMARK(BM_FindGroupMap)->Arg(0)->Arg(1)->ArgName("early")->Unit(benchmark::kMicrosecond);

void BM_SearchHint(benchmark::State& state) {
    engine::RefPtr<GameScene> scene = boardScene(kLateMove);
    engine::Random::shared().seed(5489);
    bool found = false;
    measure(state, [&] { found = scene->searchHint().found; });
    state.counters["found"] = found;
    removeScene(scene);
}
BENCHMARK(BM_SearchHint)->Unit(benchmark::kMicrosecond);

void BM_CheckAllMap(benchmark::State& state) {
    const bool group = state.range(0) == 1;
    engine::RefPtr<GameScene> scene = boardScene(group ? kOneGroup : kLateMove);
    bool queued = false;
    // The queue and the marks of a group are taken back outside the timing.
    auto undo = [&] {
        scene->destroyQueue.clear();
        for (int r = 0; r < 3; ++r) {
            FruitSprite* f = scene->fruitAt(0, r);
            f->setEffect(false);
            f->setUserObject(nullptr);
            f->setListBound({});
            f->setExploreAround(false);
        }
        // The frames until the focus flashes have run out.
        for (int i = 0; i < 30; ++i) engine::Director::getInstance()->step(1.0f / 60.0f);
        endFrame();
    };
    scene->checkAllMap();
    undo();
    long long allocated = 0;
    for (auto _ : state) {
        const long long before = gameplayBenchAllocations();
        queued = scene->checkAllMap();
        allocated += gameplayBenchAllocations() - before;
        if (group) {
            state.PauseTiming();
            undo();
            state.ResumeTiming();
        }
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
    state.counters["queued"] = queued;
    removeScene(scene);
}
BENCHMARK(BM_CheckAllMap)->Arg(0)->Arg(1)->ArgName("group")->Unit(benchmark::kMicrosecond);

void BM_ResortMap(benchmark::State& state) {
    engine::RefPtr<GameScene> scene = boardScene(kLateMove);
    // Twenty cells across the top three rows, refilled by falls and new fruits.
    std::vector<std::pair<int, int>> emptied;
    for (int r = 0; r < 3 && emptied.size() < 20; ++r) {
        for (int c = 0; c < 9 && emptied.size() < 20; ++c) {
            if (!(r == 2 && c == 2)) emptied.emplace_back(c, r);
        }
    }
    auto empty = [&] {
        for (const auto& p : emptied) {
            FruitSprite* f = scene->fruitAt(p.first, p.second);
            if (!f) continue;
            f->destroy();
            scene->deadFruits.push_back(f);
            scene->fruitGrid[p.first][p.second] = nullptr;
        }
    };
    long long allocated = 0;
    bool moved = false;
    for (auto _ : state) {
        state.PauseTiming();
        // The frames between two passes: the last pass's squash actions run out.
        for (int i = 0; i < 8; ++i) engine::Director::getInstance()->step(1.0f / 60.0f);
        empty();
        endFrame();
        const long long before = gameplayBenchAllocations();
        state.ResumeTiming();
        moved = scene->resortMap();
        allocated += gameplayBenchAllocations() - before;
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
    state.counters["moved"] = moved;
    removeScene(scene);
}
BENCHMARK(BM_ResortMap)->Unit(benchmark::kMicrosecond);

void BM_Reshuffle(benchmark::State& state) {
    engine::RefPtr<GameScene> scene = boardScene(kStuckFiveKinds);
    std::vector<std::pair<FruitSprite*, FruitSprite*>> dealt;
    for (int c = 0; c < scene->columns(); ++c) {
        for (int r = 0; r < scene->rows(); ++r) dealt.emplace_back(scene->fruitAt(c, r), scene->fruitAt(c, r)->getBody());
    }
    engine::Random::shared().seed(5489);
    long long allocated = 0;
    int result = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& d : dealt) {
            d.first->setBody(d.second);
            d.first->setDirtyMove(false);
        }
        scene->boardDirty = false;
        scene->redealStarted_ = false;
        scene->reshuffleGivenUp_ = false;
        const long long before = gameplayBenchAllocations();
        state.ResumeTiming();
        scene->changeMap();
        allocated += gameplayBenchAllocations() - before;
        result = scene->findGroupMap();
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
    state.counters["result"] = result;
    removeScene(scene);
}
BENCHMARK(BM_Reshuffle)->Unit(benchmark::kMicrosecond);

// What one fruit dropped in costs before the refill places it: a reused fruit of another kind
// than before, its skeleton built again.
void BM_ObtainFruit(benchmark::State& state) {
    engine::RefPtr<GameScene> scene = boardScene(kLateMove);
    long long allocated = 0;
    int code = 0;
    for (auto _ : state) {
        state.PauseTiming();
        code = code % 5 + 1;
        FruitSprite* f = scene->fruitAt(0, 0);
        f->destroy();
        scene->deadFruits.push_back(f);
        endFrame();
        const long long before = gameplayBenchAllocations();
        state.ResumeTiming();
        scene->fruitGrid[0][0] = scene->obtainFruit(code);
        allocated += gameplayBenchAllocations() - before;
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
    removeScene(scene);
}
BENCHMARK(BM_ObtainFruit)->Unit(benchmark::kMicrosecond);

}  // namespace
