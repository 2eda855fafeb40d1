// Costs of the boxes the map opens beside the level's: each opened and closed by the top bar (the
// theme chooser rebuilt on every showing, the promotion box, the web page with a new box and view
// for every showing, the missions box with its eighteen rows), and the first showing of a
// missions box, whose rows make their fruit skeletons then.
#include <benchmark/benchmark.h>

#include "DialogBench.h"

#include "dialogs/BoxHelp.h"
#include "scenes/TopLayer.h"
#include "toolkit/WPoolManager.h"

namespace {

void BM_MapBoxOpenAndClose(benchmark::State& state, dialogbench::Setter setter) {
    dialogbench::openAndCloseThroughTheTopBar(state, setter);
}
BENCHMARK_CAPTURE(BM_MapBoxOpenAndClose, ThemeSelect, &TopLayer::setVisibleThemeSelect)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MapBoxOpenAndClose, NewGame, &TopLayer::setVisibleNewGame)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MapBoxOpenAndClose, WebContent, &TopLayer::setVisibleBoxWebContent)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MapBoxOpenAndClose, Help, &TopLayer::setVisibleHelp)->Unit(benchmark::kMicrosecond);

// A new missions box shown for the first time: its eighteen rows made, filled and set sliding.
// The box is given back and let go outside the timing.
void BM_MissionsBoxFirstShowing(benchmark::State& state) {
    dialogbench::DialogWorld w;
    for (auto _ : state) {
        state.PauseTiming();
        BoxHelp* box = BoxHelp::create();
        w.stage()->addChild(box);
        state.ResumeTiming();
        box->setVisible(true);
        benchmark::DoNotOptimize(box->getList().rows().size());
        state.PauseTiming();
        box->setVisible(false);
        WPoolManager::getInstance()->privateCleanObject(box);
        dialogbench::DialogWorld::frames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MissionsBoxFirstShowing)->Unit(benchmark::kMillisecond);

}  // namespace
