// Ten paint splashes with their toasts in flight, the top bar's one-second refresh and a gold
// roll in the same frames, over an empty screen; the same frames without the layers give the
// engine's own share, and the difference is the layers' work (actions, refresh, visit).
#include "HeadsUpBench.h"

#include <cstdio>
#include <ctime>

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
constexpr int kFrames = 1200;
constexpr double kTargetMicros = 100.0;

long long cpuNanos() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Microseconds of CPU per frame over kFrames frames, with or without the layers.
double framesCost(bool withLayers) {
    leveldriver::StateWorld world;
    if (!world.begin(leveldriver::StateWorld::demoDataRoot())) return -1;
    engine::Director* director = engine::Director::getInstance();
    director->resetForTests();
    engine::GLView* view = engine::GLView::create("bench");
    view->setDesignResolution(1080, 1920);
    director->setGLView(view);
    engine::Scene* scene = engine::Scene::create();
    director->runScene(scene);
    engine::Random::shared().seed(5489);
    TopLayer* top = nullptr;
    NotificationLayer* notes = nullptr;
    if (withLayers) {
        top = TopLayer::getInstance();
        notes = NotificationLayer::getInstance();
        scene->addChild(top, 49);
        scene->addChild(notes, 50);
        top->setVisibleShowHealth(true, 0);
    }
    director->step(kFrame);
    long long spent = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        const long long start = cpuNanos();
        // A volley every two seconds of frame time keeps ten splashes and their toasts flying.
        if (withLayers && frame % 120 == 0) {
            for (int i = 0; i < NotificationLayer::MAX_PAINTS; ++i) notes->_addPaint(engine::Vec2(), "f", "Friend");
            DatabaseController::getInstance()->addMoneyPurchase(25);
            top->updateInformation();
        }
        director->step(kFrame);
        spent += cpuNanos() - start;
    }
    if (top) top->removeFromParent();
    if (notes) notes->removeFromParent();
    director->step(kFrame);
    WPoolManager::getInstance()->resetForTests();
    director->resetForTests();
    world.end();
    return static_cast<double>(spent) / kFrames / 1000.0;
}

}  // namespace

int runHeadsUpBench() {
    const double empty = framesCost(false);
    const double busy = framesCost(true);
    if (empty < 0 || busy < 0) {
        std::fprintf(stderr, "heads-up layers: no scratch folder for the game state\n");
        return 1;
    }
    std::printf("heads-up layers at their busiest, %d frames of 1/60 s\n", kFrames);
    std::printf("  empty screen   %8.1f us CPU per frame\n", empty);
    std::printf("  with layers    %8.1f us CPU per frame\n", busy);
    std::printf("  layers' work   %8.1f us CPU per frame  (target: at most %.0f us)\n", busy - empty, kTargetMicros);
    return 0;
}
