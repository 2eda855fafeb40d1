// Costs of the lives box and the in-app store: each opened and closed by the top bar, the
// store's per-frame update over twenty listed offers, and a fill of twenty offers from the fake
// server's own reply body to the placed rows.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "DialogBench.h"

#include "dialogs/BoxInappPurchase.h"
#include "dialogs/ItemInappPurchase.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "tools/fake-server/ServerState.h"

namespace {

using dialogbench::DialogWorld;

constexpr int kOffers = 20;

// What the fake server answers to the offer request with twenty timed offers.
std::string twentyOffersReply() {
    fakeserver::ServerState server;
    for (int i = 0; i < kOffers; ++i) {
        fakeserver::Offer offer;
        offer.productCode = "gold_" + std::to_string(i);
        offer.coinGift = 100 * (i + 1);
        offer.moneyCode = 0.99 + i;
        offer.timeRemain = 3600000.0 * (i + 1);
        offer.messagePurchaseSuccess = "Thank you";
        server.offers.push_back(offer);
    }
    return server.handle(fakeserver::RequestType::Inapp, {}, false).body;
}

// The store shown through the top bar, its first (offline) answer in, and twenty offers listed.
class StoreWorld {
public:
    StoreWorld() {
        top_ = TopLayer::getInstance();
        engine::Director::getInstance()->getRunningScene()->addChild(top_, 49);
        top_->setVisibleInapp(true, false);
        DialogWorld::frames(dialogbench::kSlideFrames);
        fill();
    }
    ~StoreWorld() {
        top_->removeFromParent();
        DialogWorld::frames(1);
    }
    void fill() { DatabaseController::getInstance()->_endRequestInappPurchase(reply_); }
    BoxInappPurchase* store() const { return top_->boxInappPurchase; }

private:
    DialogWorld world_;
    TopLayer* top_ = nullptr;
    const std::string reply_ = twentyOffersReply();
};

void BM_OpenAndCloseLivesAndStore(benchmark::State& state, dialogbench::Setter setter) {
    dialogbench::openAndCloseThroughTheTopBar(state, setter);
}
BENCHMARK_CAPTURE(BM_OpenAndCloseLivesAndStore, BuyHeath, &TopLayer::setVisibleBuyHeath)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OpenAndCloseLivesAndStore, InappPurchase, &TopLayer::setVisibleInapp)
    ->Unit(benchmark::kMicrosecond);

// The store's own per-frame work over twenty rows: the pointers, every row's visibility and
// countdown text.
void BM_StoreUpdateWithTwentyOffers(benchmark::State& state) {
    StoreWorld w;
    BoxInappPurchase* store = w.store();
    if (!store || store->getRows().size() != kOffers) {
        state.SkipWithError("the store did not list twenty offers");
        return;
    }
    for (auto _ : state) {
        store->update(dialogbench::kFrame);
        benchmark::DoNotOptimize(store->getRows().front()->isVisible());
    }
}
BENCHMARK(BM_StoreUpdateWithTwentyOffers)->Unit(benchmark::kMicrosecond);

// A whole frame of the scene with the store up and twenty offers listed.
void BM_FrameWithTheStoreAndTwentyOffers(benchmark::State& state) {
    StoreWorld w;
    if (!w.store() || w.store()->getRows().size() != kOffers) {
        state.SkipWithError("the store did not list twenty offers");
        return;
    }
    for (auto _ : state) DialogWorld::frames(1);
}
BENCHMARK(BM_FrameWithTheStoreAndTwentyOffers)->Unit(benchmark::kMicrosecond);

// From the reply's body in the hub to twenty placed rows, the previous twenty given back first.
void BM_StoreFillOfTwentyOffersFromTheServersReply(benchmark::State& state) {
    StoreWorld w;
    long long allocated = 0;
    for (auto _ : state) {
        const long long before = dialogbench::allocationCount();
        w.fill();
        allocated += dialogbench::allocationCount() - before;
        benchmark::DoNotOptimize(w.store()->getRows().size());
    }
    state.counters["allocs/fill"] =
        benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StoreFillOfTwentyOffersFromTheServersReply)->Unit(benchmark::kMicrosecond);

}  // namespace
