#include "gameplay/BoardPools.h"

#include "gameplay/CellSprite.h"
#include "gameplay/EffectSprite.h"
#include "gameplay/FruitSprite.h"
#include "toolkit/WPoolManager.h"

namespace {
// One maker per pool, so a change of the pools' constructor form is one line each.
engine::RefPtr<engine::Node> makeCell() { return engine::RefPtr<engine::Node>::adopt(CellSprite::newForPool()); }
engine::RefPtr<engine::Node> makeEffect() { return engine::RefPtr<engine::Node>::adopt(EffectSprite::newForPool()); }
engine::RefPtr<engine::Node> makeFruit() { return engine::RefPtr<engine::Node>::adopt(FruitSprite::newForPool()); }
}  // namespace

void registerBoardPools() {
    WPoolManager* pools = WPoolManager::getInstance();
    pools->registerConstructor(WPoolManager::CELL_SPRITE, makeCell);
    pools->registerConstructor(WPoolManager::EFFECT_SPRITE, makeEffect);
    pools->registerConstructor(WPoolManager::FRUIT_SPRITE, makeFruit);
}
