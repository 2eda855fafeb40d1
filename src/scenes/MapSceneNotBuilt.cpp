// Temporary bodies of the map screen's members that the root node calls: the map is an empty
// screen and each member only writes one log line naming itself. This file goes when the map
// itself is written.
#include <new>

#include "engine/base/Log.h"
#include "scenes/MapScene.h"

namespace {
void notBuilt(const char* member) { engine::log("not built yet: %s", member); }
}  // namespace

MapScene* MapScene::scene() {
    notBuilt("MapScene::scene");
    auto* map = new (std::nothrow) MapScene();
    if (map == nullptr) return nullptr;
    map->init();
    map->autorelease();
    return map;
}

void MapScene::updateCurrentMap() { notBuilt("MapScene::updateCurrentMap"); }
void MapScene::updateForNumberMap() { notBuilt("MapScene::updateForNumberMap"); }
void MapScene::preloadContent() { notBuilt("MapScene::preloadContent"); }
