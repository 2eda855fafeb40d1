#include "MapVisit.h"

#include "dialogs/BoxMissionMap.h"
#include "engine/audio/AudioLog.h"
#include "engine/io/FileSystem.h"
#include "scenes/BaseScene.h"
#include "scenes/MapItem.h"
#include "scenes/MapScene.h"
#include "scenes/TopLayer.h"
#include "state/PlayerRules.h"
#include "state/StoredSettings.h"
#include "support/ui/NodeTouches.h"
#include "toolkit/ResourceCipher.h"
#include "toolkit/WButtonSprite.h"

namespace {

testsupport::BootSettings settingsFor(const MapPreset& preset) {
    testsupport::BootSettings settings;
    settings.offline = preset.offline;
    settings.width = preset.width;
    settings.height = preset.height;
    settings.beforeLaunch = [preset](const std::string&) {
        stored::setInt("VL_TARGET_NOW", preset.unlocked);
        if (preset.marker >= 0) stored::setInt("VL_TARGET_LAST", preset.marker);
        for (const auto& star : preset.stars) stored::setInt(stored::name("VL_STAR_%d", star.first), star.second);
        if (!preset.friends.empty()) {
            // Strings are stored enciphered, as the game writes them after its launch.
            ResourceCipher::installHooks();
            engine::FileSystem::getInstance()->setKeyResources(GAME_RESOURCE_KEY);
            stored::setString("VL_LIST_MY_FRIEND", rules::encodeFriendList(preset.friends));
        }
    };
    return settings;
}

}  // namespace

MapVisit::MapVisit(const MapPreset& preset) : game(settingsFor(preset)) {}

bool MapVisit::bootToHome() { return game.boot() && game.runUntilScreen(SCENE_HOME); }

bool MapVisit::enter() {
    if (!bootToHome()) return false;
    game.root()->changeScene(SCENE_MAP);
    return game.runUntilScreen(SCENE_MAP, 5.0) && map() != nullptr;
}

MapScene* MapVisit::map() const { return dynamic_cast<MapScene*>(game.screen()); }

MapItem* MapVisit::node(int level) const { return map() != nullptr ? map()->getMapItem(level) : nullptr; }

void MapVisit::tapLevel(int level) const {
    if (MapItem* item = node(level)) testsupport::tapNode(item->getButton());
}

bool MapVisit::boxShown() const {
    const BoxMissionMap* box = TopLayer::getInstance()->boxMissionMap;
    return box != nullptr && box->isVisible();
}

std::vector<std::string> MapVisit::effects() const {
    std::vector<std::string> names;
    for (const auto& e : engine::audio::AudioLog::getInstance()->withOperation("playEffect")) names.push_back(e.name);
    return names;
}

std::string frameOf(const MapItem* item) { return item->getButton()->getFrameNormal(); }
