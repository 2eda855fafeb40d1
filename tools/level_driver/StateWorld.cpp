#include "level_driver/StateWorld.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/io/FileSystem.h"
#include "engine/storage/SettingsStore.h"
#include "toolkit/ResourceCipher.h"
#include "tools/testsupport/ScratchFolder.h"

namespace leveldriver {

StateWorld::~StateWorld() { end(); }

bool StateWorld::begin(const std::string& resourceRoot) {
    end();
    scratch_ = std::make_unique<testsupport::ScratchFolder>("game_world");
    if (scratch_->path().empty()) {
        scratch_.reset();
        return false;
    }
    // Without the trailing "/" the folder joins like the paths built below.
    folder_ = scratch_->path().substr(0, scratch_->path().size() - 1);
    std::error_code error;
    resourceRoot_ = resourceRoot.empty() ? folder_ + "/res" : resourceRoot;
    std::filesystem::create_directories(resourceRoot_ + "/Resources_encrytion", error);
    std::filesystem::create_directories(folder_ + "/writable", error);

    engine::FileSystem* files = engine::FileSystem::getInstance();
    files->resetForTesting();
    files->setResourceRoot(resourceRoot_);
    files->setSearchPaths({"Resources_encrytion/"});
    files->setWritablePath(folder_ + "/writable");

    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->resetForTesting();
    store->setDatabasePath(folder_ + "/writable/settings.sqlite");
    // As at launch: the cipher plugs into both, then the key reaches the file layer.
    ResourceCipher::installHooks();
    files->setKeyResources(GAME_RESOURCE_KEY);
    active_ = true;
    return true;
}

void StateWorld::end() {
    if (!active_) return;
    active_ = false;
    engine::SettingsStore::getInstance()->resetForTesting();
    engine::FileSystem::getInstance()->resetForTesting();
    scratch_.reset();
    folder_.clear();
    resourceRoot_.clear();
}

std::string StateWorld::demoDataRoot() {
    const char* fromEnvironment = std::getenv("GAME_TEST_DATA");
    if (fromEnvironment != nullptr && *fromEnvironment != '\0') return fromEnvironment;
    return LEVEL_DRIVER_DEMO_DATA;
}

}  // namespace leveldriver
