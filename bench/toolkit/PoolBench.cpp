// (Runs in the toolkit benchmark program.) Costs of the pools and of the touch model: handing
// out and returning a 50-node panel of sprites, buttons and labels, and one tap dispatched
// over 300 registered buttons.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSprite.h"

namespace {

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A fresh director with a 1080 x 1920 view, a running scene and a parking node.
engine::Scene* freshScene() {
    // Nodes released by the reset log their destruction; keep the figures readable.
    engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
    WPoolManager::getInstance()->resetForTests();
    engine::Director* director = engine::Director::getInstance();
    director->resetForTests();
    engine::GLView* view = engine::GLView::create("bench");
    view->setDesignResolution(1080.0f, 1920.0f);
    director->setGLView(view);
    engine::Scene* scene = engine::Scene::create();
    director->runScene(scene);
    engine::Node* parking = engine::Node::create();
    parking->setVisible(false);
    scene->addChild(parking, -1);
    WPoolManager::getInstance()->setParent(parking);
    return scene;
}

// 50 nodes: the panel, 25 more sprites, 14 buttons and 10 labels.
WSprite* buildPanel() {
    WSprite* panel = WSprite::create("");
    for (int row = 0; row < 7; ++row) {
        WSprite* back = WSprite::create("");
        panel->addChild(back);
        for (int i = 0; i < 2; ++i) {
            back->addChild(WSprite::create(""));
            back->addChild(WButtonSprite::create("", ""));
        }
        if (row < 5) {
            back->addChild(WLabel::createWithTTF("Level 12", kFont, 24.0f));
            back->addChild(WLabel::createWithTTF("1200", kFont, 24.0f));
        }
    }
    for (int i = 0; i < 4; ++i) {
        panel->addChild(WSprite::create(""));
    }
    return panel;
}

void BM_PanelOutAndBack(benchmark::State& state) {
    engine::Scene* scene = freshScene();
    WPoolManager* pools = WPoolManager::getInstance();
    // Warm the pools so every iteration recycles.
    WSprite* warm = buildPanel();
    scene->addChild(warm);
    pools->privateCleanObject(warm);
    engine::Director::getInstance()->step(1.0f / 60.0f);
    int frame = 0;
    for (auto _ : state) {
        WSprite* panel = buildPanel();
        scene->addChild(panel);
        pools->privateCleanObject(panel);
        if (++frame % 16 == 0) {
            state.PauseTiming();
            engine::Director::getInstance()->step(1.0f / 60.0f);  // drains the autoreleased hand-outs
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * 50);
    state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * 50.0,
                                                   benchmark::Counter::kIsRate);
    freshScene();
}
BENCHMARK(BM_PanelOutAndBack);

void BM_TapOver300Buttons(benchmark::State& state) {
    engine::Scene* scene = freshScene();
    int taps = 0;
    for (int i = 0; i < 300; ++i) {
        WButtonSprite* button = WButtonSprite::create("", "");
        button->setContentSize(engine::Size(60.0f, 60.0f));
        button->setPosition(engine::Vec2(30.0f + 60.0f * static_cast<float>(i % 18), 30.0f + 60.0f * static_cast<float>(i / 18)));
        button->setOnTouchFunc([&taps] { ++taps; });
        scene->addChild(button);
    }
    engine::Director::getInstance()->step(1.0f / 60.0f);
    engine::GLView* view = engine::Director::getInstance()->getGLView();
    // The first button added is drawn lowest, so it is asked last.
    const engine::Vec2 point = engine::Director::getInstance()->glToView(engine::Vec2(30.0f, 30.0f));
    for (auto _ : state) {
        view->touchesBegan({{1, point.x, point.y}});
        view->touchesEnded({{1, point.x, point.y}});
    }
    benchmark::DoNotOptimize(taps);
    state.counters["taps"] = static_cast<double>(taps);
    freshScene();
}
BENCHMARK(BM_TapOver300Buttons);

}  // namespace
