// Costs of the booster shop: its open-and-close cycle through the top bar, and the refresh every
// opener runs after the showing, with the heap allocations of each.
#include <benchmark/benchmark.h>

#include "DialogBench.h"

#include "dialogs/BoxBoosterItems.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "scenes/TopLayer.h"
#include "state/ItemType.h"

namespace {

using dialogbench::DialogWorld;

void BM_ShopOpenAndCloseThroughTheTopBar(benchmark::State& state) {
    dialogbench::openAndCloseThroughTheTopBar(state, &TopLayer::setVisibleBoosterItem);
}
BENCHMARK(BM_ShopOpenAndCloseThroughTheTopBar)->Unit(benchmark::kMicrosecond);

// One refresh of the shown shop, walking the types the game opens it with.
void BM_ShopRefresh(benchmark::State& state) {
    DialogWorld w;
    TopLayer* top = TopLayer::getInstance();
    engine::Director::getInstance()->getRunningScene()->addChild(top, 49);
    top->setVisibleBoosterItem(true, false);
    DialogWorld::frames(dialogbench::kSlideFrames);
    BoxBoosterItems* shop = top->boxBoosterItems;
    const ItemType types[] = {ITEM_BEAN, ITEM_SUPPORT_1, ITEM_SUPPORT_2, ITEM_SUPPORT_3, ITEM_SUPPORT_4,
                              ITEM_SUPPORT_5};
    for (const ItemType type : types) shop->setTypeItemBuy(type);
    long long allocated = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const long long before = dialogbench::allocationCount();
        shop->setTypeItemBuy(types[next]);
        allocated += dialogbench::allocationCount() - before;
        next = (next + 1) % (sizeof types / sizeof types[0]);
        benchmark::DoNotOptimize(shop->getItemType());
    }
    state.counters["allocs/refresh"] =
        benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
    top->setVisibleBoosterItem(false, false);
    DialogWorld::frames(dialogbench::kSlideFrames);
    top->removeFromParent();
    DialogWorld::frames(1);
}
BENCHMARK(BM_ShopRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
