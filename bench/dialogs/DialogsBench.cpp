// Costs of the dialog frame and of the boxes of the level's road: a list box's showing with its
// fill, each box of the road opened and closed by the top bar, and a leaderboard reply of 1,000
// entries reaching the level-information and result boxes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "DialogBench.h"

#include "dialog_sample/FrameSampleBox.h"
#include "dialogs/BoxMissionMap.h"
#include "dialogs/BoxResult.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "state/ServerProtocol.h"
#include "toolkit/WLabel.h"

namespace {

using dialogbench::DialogWorld;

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
    w.stage()->addChild(box);
    box->setVisible(true);
    box->fill(names);
    long long allocated = 0;
    for (auto _ : state) {
        const long long before = dialogbench::allocationCount();
        box->setVisible(true);
        box->fill(names);
        allocated += dialogbench::allocationCount() - before;
        benchmark::DoNotOptimize(box->list().rows().size());
    }
    state.counters["allocs/showing"] =
        benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameBoxShowingWithFiftyRows)->Unit(benchmark::kMicrosecond);

void BM_OpenAndCloseThroughTheTopBar(benchmark::State& state, dialogbench::Setter setter) {
    dialogbench::openAndCloseThroughTheTopBar(state, setter);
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
    w.stage()->addChild(box);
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
    w.stage()->addChild(box);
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
