// The dialog benchmarks' shared world and cycle; heap allocations are counted by this program's
// own operator new.
#include "DialogBench.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"
#include "toolkit/WXmlReader.h"

namespace {
// A DialogWorld sets up the director, a 1080 by 1920 view, a running scene and the level world,
// and takes them down again when it goes out of scope. The open-and-close cycle runs inside such a
// world: it times the first showing with its own clock, then lets the benchmark loop repeat the
// cycle. The operator new forms replaced here add to one shared counter, so the difference between
// two allocationCount() readings is the number of allocations made in between.
std::atomic<long long> allocations{0};

// A size of 0 becomes 1 because malloc(0) may return null, which the throwing forms would turn
// into bad_alloc. The count rises before malloc runs, so a failed request is counted too.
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
// Memory from the replaced news comes from malloc, so each replaced delete has to end in free;
// changing one side alone would mix two allocators.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace dialogbench {

long long allocationCount() { return allocations.load(std::memory_order_relaxed); }

DialogWorld::DialogWorld() {
    engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
    engine::Director* director = engine::Director::getInstance();
    director->resetForTests();
    engine::GLView* view = engine::GLView::create("bench");
    view->setFrameSize(1080.0f, 1920.0f);
    view->setDesignResolution(1080.0f, 1920.0f);
    director->setGLView(view);
    director->runScene(engine::Scene::create());
    world_.begin();
    WXmlReader::getInstance()->preload("strings.data");
    stage_ = engine::Node::create();
    stage_->setPosition(engine::Vec2(540, 960));
    director->getRunningScene()->addChild(stage_, 10);
}

// The log sink is cleared last, so messages logged during the teardown still go to the silent one.
DialogWorld::~DialogWorld() {
    stage_->removeFromParent();
    world_.end();
    engine::Director::getInstance()->resetForTests();
    engine::setLogSink(nullptr);
}

void DialogWorld::frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->step(kFrame);
}

void openAndCloseThroughTheTopBar(benchmark::State& state, Setter setter, const std::function<void()>& prepare) {
    DialogWorld w;
    if (prepare) prepare();
    TopLayer* top = TopLayer::getInstance();
    engine::Director::getInstance()->getRunningScene()->addChild(top, 49);
    const auto start = std::chrono::steady_clock::now();
    (top->*setter)(true, false);
    DialogWorld::frames(kSlideFrames);
    // The clock stops before the closing setter, so this figure holds the opening and its 21
    // frames only.
    const std::chrono::duration<double, std::micro> first = std::chrono::steady_clock::now() - start;
    (top->*setter)(false, false);
    DialogWorld::frames(kSlideFrames);
    long long total = 0;
    // A count can't be negative, so -1 marks that no cycle has run yet. Counts of 120, 100 and 100
    // would give a growth of -20.
    long long firstCycle = -1;
    long long lastCycle = 0;
    for (auto _ : state) {
        const long long before = allocationCount();
        (top->*setter)(true, false);
        DialogWorld::frames(kSlideFrames);
        (top->*setter)(false, false);
        DialogWorld::frames(kSlideFrames);
        lastCycle = allocationCount() - before;
        if (firstCycle < 0) firstCycle = lastCycle;
        total += lastCycle;
    }
    state.counters["first_showing_us"] = first.count();
    state.counters["allocs/cycle"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
    state.counters["alloc_growth"] = static_cast<double>(lastCycle - firstCycle);
    top->removeFromParent();
    DialogWorld::frames(1);  // the autorelease pool lets the layer and its boxes go
}

}  // namespace dialogbench
