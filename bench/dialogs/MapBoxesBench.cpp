// Costs of the boxes the map's side panel and promotion panel open, each opened and closed by
// the top bar: the theme chooser (rebuilt on every showing), the promotion box and the web page
// (a new box with its own view for every showing).
#include <benchmark/benchmark.h>

#include "DialogBench.h"

#include "scenes/TopLayer.h"

namespace {

void BM_MapBoxOpenAndClose(benchmark::State& state, dialogbench::Setter setter) {
    dialogbench::openAndCloseThroughTheTopBar(state, setter);
}
BENCHMARK_CAPTURE(BM_MapBoxOpenAndClose, ThemeSelect, &TopLayer::setVisibleThemeSelect)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MapBoxOpenAndClose, NewGame, &TopLayer::setVisibleNewGame)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MapBoxOpenAndClose, WebContent, &TopLayer::setVisibleBoxWebContent)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
