// Costs of the friend-pick boxes: the invite list filled with 1,000 friends and a frame with them
// listed (the rows' culling included), and the open-and-close cycle of each friend-pick box.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "DialogBench.h"

#include "dialogs/BoxInviteBig.h"
#include "scenes/TopLayer.h"
#include "state/StructFriendFacebook.h"

namespace {

using dialogbench::DialogWorld;

// Numbered friends are made up here and handed to an invite box shown on the stage of a
// DialogWorld, either again and again to time the fill, or once to time the frames that follow.
// The cycles of the four friend-pick boxes need no such list and go straight to the shared
// open-and-close helper.
std::vector<StructFriendFacebook> friends(int n) {
    std::vector<StructFriendFacebook> out;
    for (int i = 0; i < n; ++i) {
        StructFriendFacebook f;
        f.id = "fb" + std::to_string(i);
        f.name = "Friend number " + std::to_string(i);
        out.push_back(f);
    }
    return out;
}

// The box hangs from the world's stage, so the pointer is for use only while that world lives.
BoxInviteBig* shownInviteBox(DialogWorld& w) {
    BoxInviteBig* box = BoxInviteBig::create();
    w.stage()->addChild(box);
    box->setVisible(true);
    return box;
}

void BM_InviteBoxFillOfThousandFriends(benchmark::State& state) {
    DialogWorld w;
    const std::vector<StructFriendFacebook> list = friends(1000);
    BoxInviteBig* box = shownInviteBox(w);
    box->preloadListFriendSendLive(list);  // the pools hold enough parts from here on
    for (auto _ : state) {
        // The same 1,000 friends were listed just before, so the loop measures a refill and not
        // the first fill.
        box->preloadListFriendSendLive(list);
        benchmark::DoNotOptimize(box->picker().rows().size());
    }
}
BENCHMARK(BM_InviteBoxFillOfThousandFriends)->Unit(benchmark::kMillisecond);

void BM_InviteBoxFrameWithThousandFriends(benchmark::State& state) {
    DialogWorld w;
    BoxInviteBig* box = shownInviteBox(w);
    box->preloadListFriendSendLive(friends(1000));
    // Two frames pass untimed, which keeps work done only right after the fill out of the figures.
    DialogWorld::frames(2);
    for (auto _ : state) DialogWorld::frames(1);
    benchmark::DoNotOptimize(box->picker().rows().size());
}
BENCHMARK(BM_InviteBoxFrameWithThousandFriends)->Unit(benchmark::kMicrosecond);

// The name given in each capture below ends up in the benchmark's name, as in
// BM_OpenAndCloseThroughTheTopBar/InviteBig.
void BM_OpenAndCloseThroughTheTopBar(benchmark::State& state, dialogbench::Setter setter) {
    dialogbench::openAndCloseThroughTheTopBar(state, setter);
}
BENCHMARK_CAPTURE(BM_OpenAndCloseThroughTheTopBar, InviteBig, &TopLayer::setVisibleInviteBig)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OpenAndCloseThroughTheTopBar, InviteSmall, &TopLayer::setVisibleInviteSmall)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OpenAndCloseThroughTheTopBar, PokeFriend, &TopLayer::setVisiblePokeFriend)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OpenAndCloseThroughTheTopBar, SendLive, &TopLayer::setVisibleSendLive)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
