/*
 * Boots a game with a preset store, takes it to the world map and gives tests ways to read and tap
 * it. The constructor turns the preset into boot settings, and their callback writes the stored
 * progress during boot(), so a preset changed afterwards has no effect. enter() runs bootToHome()
 * first and changes scene only from the home screen. The readers look up the current screen on
 * each call, so map() and node() give null while another screen is up.
 */
#include "MapVisit.h"

#include "dialogs/BoxInappPurchase.h"
#include "dialogs/BoxMissionMap.h"
#include "dialogs/BoxNewGame.h"
#include "engine/director/Director.h"
#include "engine/ui/ScrollView.h"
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
    // The preset is captured by value because the callback runs in boot(), when the caller's
    // object, perhaps the default argument's temporary, may be gone.
    settings.beforeLaunch = [preset](const std::string&) {
        stored::setInt("VL_TARGET_NOW", preset.unlocked);
        // A marker of 0 is written; only a negative one leaves the key unset.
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

MapPreset MapPreset::upTo(int unlocked, int marker) {
    MapPreset preset;
    preset.unlocked = unlocked;
    preset.marker = marker;
    return preset;
}

MapVisit::MapVisit(const MapPreset& preset) : game(settingsFor(preset)), offline_(preset.offline) {}

bool MapVisit::bootToHome() { return game.boot() && game.runUntilScreen(SCENE_HOME); }

bool MapVisit::enter() {
    if (!bootToHome()) return false;
    game.root()->changeScene(SCENE_MAP);
    if (!game.runUntilScreen(SCENE_MAP, 5.0) || map() == nullptr) return false;
    if (!offline_) {
        // The first second lets the promotion replies arrive and open their box; the one after the
        // closing calls lets the box go away before the test taps anything.
        game.runFor(1.0);
        TopLayer* top = TopLayer::getInstance();
        if (top->boxNewGame != nullptr && top->boxNewGame->isVisible()) top->setVisibleNewGame(false, false);
        if (top->boxInappPurchase != nullptr && top->boxInappPurchase->isVisible()) top->setVisibleInapp(false, false);
        game.runFor(1.0);
    }
    return true;
}

int MapVisit::levelNearTheMiddle() const {
    const MapScene* scene = map();
    if (scene == nullptr) return 0;
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 middle(screen.width / 2, screen.height / 2);
    const engine::Vec2 offset = scene->getScrollView()->getInnerContainerPosition();
    int best = 0;
    float bestDistance = 0;
    for (int level = 1; level <= MapScene::kLevelCount; ++level) {
        // Node positions are relative to the scrolled container, so its offset is added first: a
        // node at y 3000 with the container at -2100 appears at 900, 60 below the middle of a 1920
        // high screen.
        const float distance = (node(level)->getPosition() + offset - middle).length();
        // Level 1 is taken whatever its distance, since 0 means none yet; on a tie the lower level
        // stays.
        if (best == 0 || distance < bestDistance) {
            best = level;
            bestDistance = distance;
        }
    }
    return best;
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
