/*
 * Gives a test its own game state by swapping what that state depends on: the folder, the wall
 * clock and the screen hooks. These are in place before the singletons are rebuilt, so the rebuild
 * already sees the fixed time and its hook calls are recorded. Teardown rebuilds the state once
 * more before it removes them. Helpers then change the clock or resources and read the settings
 * store directly, below the game's own accessors.
 */
#include "support/state/StateFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/base/WallClock.h"
#include "engine/director/Director.h"
#include "engine/io/FileSystem.h"
#include "engine/platform/GLView.h"
#include "engine/storage/SettingsStore.h"
#include "state/DatabaseController.h"
#include "state/GameFunction.h"
#include "state/StateHooks.h"
#include "state/StateTesting.h"

void StateFixture::SetUp() {
    EngineFixture::SetUp();
    ASSERT_TRUE(world_.begin()) << "no scratch folder for the game state";
    folder_ = world_.folder();

    // 2024-11-14 22:13:20 UTC plus a little, well inside one day.
    now_ = INT64_C(1731622400000);
    // The clock reads the member on each call, so moving the time in a test takes effect at once;
    // the captured pointer is why teardown must clear the override.
    engine::WallClock::setOverride([this] { return now_; });

    StateHooks& hooks = StateHooks::get();
    hooks.clear();
    hooks.updateMoney = [this] { calls.push_back("updateMoney"); };
    hooks.updateMap = [this] { calls.push_back("updateMap"); };
    hooks.updateMail = [this] { calls.push_back("updateMail"); };
    hooks.updatePoke = [this] { calls.push_back("updatePoke"); };
    hooks.setListStar = [this](const std::string& d) { calls.push_back("setListStar " + d); };
    hooks.notificationAddPokeServer = [this](int n) { calls.push_back("pokeToast " + std::to_string(n)); };
    hooks.actionMissionSuccess = [this](int id) { calls.push_back("missionBanner " + std::to_string(id)); };
    hooks.notificationAddVideoMoney = [this](int n) { calls.push_back("goldToast " + std::to_string(n)); };
    hooks.setPurchaseState = [this](int s) { calls.push_back("purchaseState " + std::to_string(s)); };
    hooks.setContentPurchase = [this](const std::string& t) { calls.push_back("purchaseText " + t); };
    hooks.getAllInformation = [this](bool silent) { calls.push_back(silent ? "allInformation silent" : "allInformation"); };
    hooks.preloadFriendPokeFacebook = [this] { calls.push_back("preloadFriendPoke"); };
    hooks.preloadVideo = [this](const std::string& id) { calls.push_back("preloadVideo " + id); };
    hooks.playVideo = [this](const std::string& id) { calls.push_back("playVideo " + id); };

    state::restartStateForTests();
}

void StateFixture::TearDown() {
    state::restartStateForTests();
    StateHooks::get().clear();
    world_.end();
    engine::WallClock::clearOverrides();
    EngineFixture::TearDown();
}

// Hooks, clock and recorded calls stay as they are, so entries from before and after the restart
// share one list.
void StateFixture::restart() { state::restartStateForTests(); }

void StateFixture::setVisibleHeight(float height) {
    engine::Director::getInstance()->getGLView()->setDesignResolution(1080, height);
}

DatabaseController* StateFixture::db() { return DatabaseController::getInstance(); }

std::string StateFixture::raw(const std::string& logicalName) {
    // The logical name is turned into the store's key first, and the marker text tells a missing
    // entry from one stored as empty text.
    return engine::SettingsStore::getInstance()->rawValue(GameFunction::_getKey(logicalName)).value_or("<absent>");
}

bool StateFixture::hasStored(const std::string& logicalName) {
    return engine::SettingsStore::getInstance()->has(GameFunction::_getKey(logicalName));
}

void StateFixture::writeResource(const std::string& name, const std::string& bytes) {
    const std::string path = resourceFolder() + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The stream is a temporary that closes at the end of this statement, so the bytes are written
    // out before the file layer's cache is purged.
    std::ofstream(path, std::ios::binary) << bytes;
    engine::FileSystem::getInstance()->purgeCache();
}
