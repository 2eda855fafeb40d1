// Costs of the dialog frame and of the boxes of the level's road: a list box's showing with its
// fill, each box of the road opened and closed by the top bar, and a leaderboard reply of 1,000
// entries reaching the level-information and result boxes.
// Heap allocations are counted by this program's own operator new.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "dialog_sample/FrameSampleBox.h"
#include "dialogs/BoxMissionMap.h"
#include "dialogs/BoxResult.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"
#include "level_driver/GameplayWorld.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "state/ServerProtocol.h"
#include "toolkit/WLabel.h"
#include "toolkit/WXmlReader.h"

namespace {
std::atomic<long long> allocations{0};
}  // namespace

namespace {
void* counted(std::size_t size) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A running 1080 x 1920 scene over the level world (demo data, filled pools, host stand-in).
struct DialogWorld {
    leveldriver::GameplayWorld world;
    engine::Node* stage = nullptr;

    DialogWorld() {
        engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
        engine::Director* director = engine::Director::getInstance();
        director->resetForTests();
        engine::GLView* view = engine::GLView::create("bench");
        view->setFrameSize(1080.0f, 1920.0f);
        view->setDesignResolution(1080.0f, 1920.0f);
        director->setGLView(view);
        director->runScene(engine::Scene::create());
        world.begin();
        WXmlReader::getInstance()->preload("strings.data");
        stage = engine::Node::create();
        stage->setPosition(engine::Vec2(540, 960));
        director->getRunningScene()->addChild(stage, 10);
    }
    ~DialogWorld() {
        stage->removeFromParent();
        world.end();
        engine::Director::getInstance()->resetForTests();
        engine::setLogSink(nullptr);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->step(kFrame);
    }
};

std::vector<std::string> rowNames(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back("Player " + std::to_string(i));
    return names;
}

// The second and later showings of a 50-row list box, each with its fill, after the first has
// filled the pools.
void BM_FrameBoxShowingWithFiftyRows(benchmark::State& state) {
    DialogWorld w;
    const std::vector<std::string> names = rowNames(50);
    FrameSampleBox* box = FrameSampleBox::create(dialogLook(DialogBox::Mail).list,
                                                 [&names](FrameSampleBox::Fill fill) { fill(names); });
    w.stage->addChild(box);
    box->setVisible(true);
    box->fill(names);
    long long allocated = 0;
    for (auto _ : state) {
        const long long before = allocations.load();
        box->setVisible(true);
        box->fill(names);
        allocated += allocations.load() - before;
        benchmark::DoNotOptimize(box->list().rows().size());
    }
    state.counters["allocs/showing"] =
        benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameBoxShowingWithFiftyRows)->Unit(benchmark::kMicrosecond);

// Frames of one slide in or out of the top bar's boxes, with a margin.
constexpr int kSlideFrames = 21;
using Setter = void (TopLayer::*)(const bool&, const bool&);

// One box of the road opened and closed by its top-bar setter, the frames of both slides
// included: the first showing (the box is made then) and the cycles after it, with the heap
// allocations of each cycle and how much the last cycle's count exceeds the first's.
void BM_OpenAndCloseThroughTheTopBar(benchmark::State& state, Setter setter) {
    DialogWorld w;
    TopLayer* top = TopLayer::getInstance();
    engine::Director::getInstance()->getRunningScene()->addChild(top, 49);
    const auto start = std::chrono::steady_clock::now();
    (top->*setter)(true, false);
    DialogWorld::frames(kSlideFrames);
    const std::chrono::duration<double, std::micro> first = std::chrono::steady_clock::now() - start;
    (top->*setter)(false, false);
    DialogWorld::frames(kSlideFrames);
    long long total = 0;
    long long firstCycle = -1;
    long long lastCycle = 0;
    for (auto _ : state) {
        const long long before = allocations.load();
        (top->*setter)(true, false);
        DialogWorld::frames(kSlideFrames);
        (top->*setter)(false, false);
        DialogWorld::frames(kSlideFrames);
        lastCycle = allocations.load() - before;
        if (firstCycle < 0) firstCycle = lastCycle;
        total += lastCycle;
    }
    state.counters["first_showing_us"] = first.count();
    state.counters["allocs/cycle"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
    state.counters["alloc_growth"] = static_cast<double>(lastCycle - firstCycle);
    top->removeFromParent();
    DialogWorld::frames(1);  // the autorelease pool lets the layer and its boxes go
}
BENCHMARK_CAPTURE(BM_OpenAndCloseThroughTheTopBar, InformationMap, &TopLayer::setVisibleInformationMap)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OpenAndCloseThroughTheTopBar, Result, &TopLayer::setVisibleResult)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OpenAndCloseThroughTheTopBar, PauseGame, &TopLayer::setVisiblePauseGame)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OpenAndCloseThroughTheTopBar, IntroGame, &TopLayer::setVisibleIntroGame)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OpenAndCloseThroughTheTopBar, QuitLevel, &TopLayer::setVisibleQuitLevel)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OpenAndCloseThroughTheTopBar, BuyMoves, &TopLayer::setVisibleBuyMoves)
    ->Unit(benchmark::kMicrosecond);

std::string leaderBody(int level, int entries) {
    std::string body = "[{\"leader_level\":" + std::to_string(level) + "}";
    for (int i = 0; i < entries; ++i) {
        body += ",{\"leader_fbavatar\":\"id" + std::to_string(i) + "\",\"leader_score\":\"" +
                std::to_string(100000 - i) + "\",\"leader_name\":\"" +
                ServerProtocol::nameToWire("Friend number " + std::to_string(i)) + "\"}";
    }
    return body + "]";
}

// From the reply's body in the hub to the three filled rows of the level-information box.
void BM_LeaderboardOfThousandIntoLevelInformation(benchmark::State& state) {
    DialogWorld w;
    DatabaseController* db = DatabaseController::getInstance();
    db->setPlayTarget(20);
    BoxMissionMap* box = BoxMissionMap::create();
    w.stage->addChild(box);
    const std::string body = leaderBody(20, 1000);
    for (auto _ : state) {
        box->setInformation(20);  // installs the box as the leaderboard's listener
        db->_endRequestLeader(body, 20);
        benchmark::DoNotOptimize(box->getNameLabel(2)->getString().size());
    }
}
BENCHMARK(BM_LeaderboardOfThousandIntoLevelInformation)->Unit(benchmark::kMicrosecond);

void BM_LeaderboardOfThousandIntoResult(benchmark::State& state) {
    DialogWorld w;
    DatabaseController* db = DatabaseController::getInstance();
    db->setPlayTarget(20);
    BoxResult* box = BoxResult::create();
    w.stage->addChild(box);
    box->setVisible(true);
    const std::string body = leaderBody(20, 1000);
    for (auto _ : state) {
        box->setScore(10);  // installs the box as the leaderboard's listener
        db->_endRequestLeader(body, 20);
        benchmark::DoNotOptimize(box->getNameLabel(2)->getString().size());
    }
}
BENCHMARK(BM_LeaderboardOfThousandIntoResult)->Unit(benchmark::kMicrosecond);

}  // namespace
