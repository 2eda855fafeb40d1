// A resource tree and a writable folder with the game's resource cipher plugged in.
#pragma once

#include "engine/crypto/Xxtea.h"
#include "engine/io/FileSystem.h"
#include "engine/storage/SettingsStore.h"
#include "tools/testsupport/ScratchFolder.h"
#include "toolkit/ResourceCipher.h"

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// The string is static, so the reference, and a c_str pointer taken from it, stay valid until the
// program ends.
inline const std::string& resourceKey() {
    static const std::string key = GAME_RESOURCE_KEY;
    return key;
}

// Enciphers with the key the fixture installs, so the code under test can read the result back.
inline std::string pack(const std::string& plain) { return *engine::crypto::xxteaEncipher(plain, resourceKey()); }

class ResourceFixture {
public:
    // `rootFolder`: the resource root inside the scratch folder ("" for the scratch folder itself).
    explicit ResourceFixture(const std::string& rootFolder = "")
        : root("res"), writable("writable"), rootFolder_(rootFolder) {
        engine::FileSystem* fs = engine::FileSystem::getInstance();
        // Comes first, since a later reset would undo the root, search path and writable path set
        // below.
        fs->resetForTesting();
        fs->setResourceRoot(root.path() + rootFolder_);
        fs->setSearchPaths({"Resources_encrytion/"});
        fs->setWritablePath(writable.path());
        engine::SettingsStore::getInstance()->resetForTesting();
        // Keeps the settings database inside the scratch folder, away from real settings.
        engine::SettingsStore::getInstance()->setDatabasePath(writable / "settings.sqlite");
        ResourceCipher::installHooks();
        fs->setKeyResources(resourceKey().c_str());
    }
    // The body runs before the scratch folders are destroyed, so the singletons are reset while
    // their paths still exist.
    ~ResourceFixture() {
        engine::FileSystem::getInstance()->resetForTesting();
        engine::SettingsStore::getInstance()->resetForTesting();
        ResourceCipher::setKeyResources("");
    }

    // Writes a file under the search path.
    std::string resource(const std::string& name, const std::string& bytes) const {
        return root.write(rootFolder_ + "Resources_encrytion/" + name, bytes);
    }
    std::string packed(const std::string& name, const std::string& plain) const {
        return resource(name, pack(plain));
    }

    testsupport::ScratchFolder root;
    testsupport::ScratchFolder writable;

private:
    std::string rootFolder_;
};

}  // namespace testsupport
