// Shared set-up of the dialog benchmarks: the running scene over the level world, the program's
// heap-allocation counter and one box's open-and-close cycle through the top bar.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>

#include "level_driver/GameplayWorld.h"
#include "scenes/TopLayer.h"

namespace dialogbench {

constexpr float kFrame = 1.0f / 60.0f;
// Frames of one slide in or out of the top bar's boxes, with a margin.
constexpr int kSlideFrames = 21;

// Heap allocations made by this program so far (its own operator new counts them).
long long allocationCount();

// A running 1080 x 1920 scene over the level world (demo data, filled pools, host stand-in),
// with a stage node at the screen's centre for boxes made by hand.
class DialogWorld {
public:
    DialogWorld();
    ~DialogWorld();
    DialogWorld(const DialogWorld&) = delete;
    DialogWorld& operator=(const DialogWorld&) = delete;

    engine::Node* stage() const { return stage_; }
    static void frames(int n);

private:
    leveldriver::GameplayWorld world_;
    engine::Node* stage_ = nullptr;
};

using Setter = void (TopLayer::*)(const bool&, const bool&);

// One box opened and closed by its top-bar setter, the frames of both slides included: the first
// showing (the box is made then) and the cycles after it, with the heap allocations of each cycle
// and how much the last cycle's count exceeds the first's. `prepare`, when set, runs once the
// world is made, before the first showing (the state a box shows).
void openAndCloseThroughTheTopBar(benchmark::State& state, Setter setter,
                                  const std::function<void()>& prepare = nullptr);

}  // namespace dialogbench
