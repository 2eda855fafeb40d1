// Frame cost of the heads-up layers at their busiest: ten paint splashes with their toasts in
// flight, the top bar's one-second refresh and a gold roll in the same frames, over an empty
// screen. The engine's own frame over the same scene without the layers is measured beside it.
#include <benchmark/benchmark.h>

#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"
#include "scenes/NotificationLayer.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "toolkit/WPoolManager.h"
#include "tools/level_driver/StateWorld.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Stage {
    leveldriver::StateWorld world;
    engine::Scene* scene = nullptr;

    Stage() {
        engine::Director* director = engine::Director::getInstance();
        director->resetForTests();
        world.begin(leveldriver::StateWorld::demoDataRoot());
        engine::GLView* view = engine::GLView::create("bench");
        view->setDesignResolution(1080, 1920);
        director->setGLView(view);
        scene = engine::Scene::create();
        director->runScene(scene);
        engine::Random::shared().seed(5489);
        director->step(kFrame);
    }
    ~Stage() {
        WPoolManager::getInstance()->resetForTests();
        engine::Director::getInstance()->resetForTests();
        world.end();
    }
};

void busyFrames(benchmark::State& state, bool withLayers) {
    Stage stage;
    engine::Director* director = engine::Director::getInstance();
    NotificationLayer* notes = nullptr;
    TopLayer* top = nullptr;
    if (withLayers) {
        top = TopLayer::getInstance();
        notes = NotificationLayer::getInstance();
        stage.scene->addChild(top, 49);
        stage.scene->addChild(notes, 50);
        top->setVisibleShowHealth(true, 0);
    }
    int frame = 0;
    for (auto _ : state) {
        // Every two seconds of frame time: a new volley of splashes and a purchase to roll.
        if (withLayers && frame % 120 == 0) {
            for (int i = 0; i < NotificationLayer::MAX_PAINTS; ++i) notes->_addPaint(engine::Vec2(), "f", "Friend");
            DatabaseController::getInstance()->addMoneyPurchase(25);
        }
        if (withLayers && frame % 60 == 0) top->updateInformation();
        director->step(kFrame);
        ++frame;
    }
    state.counters["paints"] = withLayers ? notes->getPaintCount() : 0;
    if (top) top->removeFromParent();
    if (notes) notes->removeFromParent();
    director->step(kFrame);
}

void BM_HeadsUpLayersBusyFrame(benchmark::State& state) { busyFrames(state, true); }
void BM_EmptyScreenFrame(benchmark::State& state) { busyFrames(state, false); }

BENCHMARK(BM_HeadsUpLayersBusyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
