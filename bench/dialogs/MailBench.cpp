// Costs of the mail box with 1,000 mails (the fill, the per-frame culling scrolled to the middle,
// one removal with the rows below moving up) and the open-and-close cycle of the mail and
// received-poke boxes through the top bar.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "DialogBench.h"

#include "dialogs/BoxMail.h"
#include "dialogs/ItemMail.h"
#include "engine/math/Vec2.h"
#include "engine/ui/ScrollView.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"

namespace {

using dialogbench::DialogWorld;

constexpr int kMails = 1000;
// The removal's slides and the resize after them, with a frame to spare.
constexpr int kRemovalFrames = 20;

std::vector<StructMail> mails(int n) {
    std::vector<StructMail> out;
    for (int i = 0; i < n; ++i) {
        const std::string k = std::to_string(i);
        out.push_back({"fb" + k, "Friend " + k, "A life for you, " + k, "get_live_from_friend", "req" + k});
    }
    return out;
}

// A shown mail box on the stage, filled once.
BoxMail* filledBox(const DialogWorld& w, const std::vector<StructMail>& list) {
    BoxMail* box = BoxMail::create();
    w.stage()->addChild(box);
    box->setVisible(true);
    box->preloadListMail(list);
    return box;
}

void BM_MailBoxFillWithThousandMails(benchmark::State& state) {
    DialogWorld w;
    const std::vector<StructMail> list = mails(kMails);
    BoxMail* box = filledBox(w, list);
    for (auto _ : state) {
        state.PauseTiming();
        box->setVisible(true);  // the showing gives the last fill's rows back
        state.ResumeTiming();
        box->preloadListMail(list);
        benchmark::DoNotOptimize(box->rows().size());
    }
}
BENCHMARK(BM_MailBoxFillWithThousandMails)->Unit(benchmark::kMillisecond);

void BM_MailBoxCullingScrolledToTheMiddle(benchmark::State& state) {
    DialogWorld w;
    BoxMail* box = filledBox(w, mails(kMails));
    engine::ScrollView* scroll = box->getScrollView();
    const float lowest = scroll->getContentSize().height - scroll->getInnerContainerSize().height;
    scroll->setInnerContainerPosition(engine::Vec2(0, lowest / 2));
    for (auto _ : state) box->update(dialogbench::kFrame);
}
BENCHMARK(BM_MailBoxCullingScrolledToTheMiddle)->Unit(benchmark::kMicrosecond);

// Removing the first of 1,000 rows: the call that starts the slides, and the frames that play
// them up to the resize.
void BM_MailBoxOneRemovalOfThousand(benchmark::State& state) {
    DialogWorld w;
    const std::vector<StructMail> list = mails(kMails);
    BoxMail* box = filledBox(w, list);
    const bool withFrames = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        box->setVisible(true);
        box->preloadListMail(list);
        ItemMail* first = box->rows().front();
        state.ResumeTiming();
        box->removeItem(first);
        if (withFrames) DialogWorld::frames(kRemovalFrames);
        benchmark::DoNotOptimize(box->rows().size());
    }
}
BENCHMARK(BM_MailBoxOneRemovalOfThousand)->ArgName("frames")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OpenAndCloseMail(benchmark::State& state) {
    dialogbench::openAndCloseThroughTheTopBar(state, &TopLayer::setVisibleMail);
}
BENCHMARK(BM_OpenAndCloseMail)->Unit(benchmark::kMicrosecond);

// With twenty received pokes, which every showing lists again.
void BM_OpenAndClosePokeList(benchmark::State& state) {
    dialogbench::openAndCloseThroughTheTopBar(state, &TopLayer::setVisiblePokeList, [] {
        std::vector<StructPokeMyServer>& received = DatabaseController::getInstance()->getPokesReceived();
        for (int i = 0; i < 20; ++i) received.push_back({"p" + std::to_string(i), "Poker", "1 minute ago"});
    });
}
BENCHMARK(BM_OpenAndClosePokeList)->Unit(benchmark::kMicrosecond);

}  // namespace
