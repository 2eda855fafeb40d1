// Temporary bodies of the map screen's members: the map is an empty screen and each member only
// writes one log line naming itself. Each body leaves this file when its real one is written.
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

MapScene::~MapScene() { releaseInterface(); }
bool MapScene::init() {
    if (!WScene::init()) return false;
    interfaceLayer_ = engine::Node::create();
    addChild(interfaceLayer_, 1);
    createUI();
    return true;
}
void MapScene::createMap() { notBuilt("MapScene::createMap"); }
void MapScene::addMap() { notBuilt("MapScene::addMap"); }
void MapScene::addPositionInMap(const engine::Vec2&) { notBuilt("MapScene::addPositionInMap"); }
void MapScene::updateCurrentMap() { notBuilt("MapScene::updateCurrentMap"); }
void MapScene::startMoveAvatar() { notBuilt("MapScene::startMoveAvatar"); }
void MapScene::scrollToCenter() { notBuilt("MapScene::scrollToCenter"); }
void MapScene::preloadMyFriend() { notBuilt("MapScene::preloadMyFriend"); }
void MapScene::onClickTarget(const int&) { notBuilt("MapScene::onClickTarget"); }
void MapScene::callbackAvatar(const std::string&, std::string) { notBuilt("MapScene::callbackAvatar"); }
void MapScene::debug() { notBuilt("MapScene::debug"); }
void MapScene::update(float) {}
MapItem* MapScene::getMapItem(int) const { return nullptr; }

void MapScene::addResources() { notBuilt("MapScene::addResources"); }
