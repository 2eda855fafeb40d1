// Temporary bodies of the map screen's members: the map is an empty screen and each member only
// writes one log line naming itself. Each body leaves this file when its real one is written.
#include <new>

#include "engine/base/Log.h"
#include "scenes/MapScene.h"

namespace {
void notBuilt(const char* member) { engine::log("not built yet: %s", member); }
}  // namespace

void MapScene::createUI() { notBuilt("MapScene::createUI"); }
void MapScene::updateForNumberMap() { notBuilt("MapScene::updateForNumberMap"); }
void MapScene::countDownForGiftCombo(const StructInappPurchaseGift&) { notBuilt("MapScene::countDownForGiftCombo"); }
void MapScene::updateForGiftCombo() { notBuilt("MapScene::updateForGiftCombo"); }
void MapScene::preloadContent() { notBuilt("MapScene::preloadContent"); }
void MapScene::releaseInterface() {}
