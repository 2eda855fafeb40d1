/*
 * Points the process-wide file layer and settings store at a scratch folder, and puts them back to
 * their reset state afterwards. Because both are singletons, two active worlds would overwrite
 * each other's setup.
 */
#include "level_driver/StateWorld.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "engine/io/FileSystem.h"
#include "engine/storage/SettingsStore.h"
#include "toolkit/ResourceCipher.h"

namespace leveldriver {

StateWorld::~StateWorld() { end(); }

bool StateWorld::begin(const std::string& resourceRoot) {
    end();
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) return false;
    // `mkdtemp` replaces the six X's in place, so the string must be writable and afterwards holds
    // the real folder name.
    std::string pattern = (base / "game_world_XXXXXX").string();
    if (::mkdtemp(&pattern[0]) == nullptr) return false;
    folder_ = pattern;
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
    // Set last: `end` does nothing until the setup is complete.
    active_ = true;
    return true;
}

void StateWorld::end() {
    // Lets the destructor follow an explicit `end` without resetting the singletons again.
    if (!active_) return;
    active_ = false;
    engine::SettingsStore::getInstance()->resetForTesting();
    engine::FileSystem::getInstance()->resetForTesting();
    std::error_code ignored;
    // Only the scratch folder is deleted; a resource root passed in by the caller stays.
    std::filesystem::remove_all(folder_, ignored);
    folder_.clear();
    resourceRoot_.clear();
}

std::string StateWorld::demoDataRoot() {
    const char* fromEnvironment = std::getenv("GAME_TEST_DATA");
    // A variable that is set but empty counts as unset.
    if (fromEnvironment != nullptr && *fromEnvironment != '\0') return fromEnvironment;
    return LEVEL_DRIVER_DEMO_DATA;
}

}  // namespace leveldriver
