// The file layer pointed at one generated resource root, with the game's cipher plugged in.
#pragma once

#include <filesystem>

#include "engine/io/FileSystem.h"
#include "tools/testsupport/ScratchFolder.h"
#include "toolkit/ResourceCipher.h"

namespace testsupport {

// Resets the shared file system object, gives it a resource root, a scratch writable folder, the
// cipher hooks and the key, and undoes this when it goes out of scope; the state is global, so two
// of these must not be alive at once.
class ResourceRoot {
public:
    explicit ResourceRoot(const std::filesystem::path& root) : writable("writable") {
        auto* fs = engine::FileSystem::getInstance();
        fs->resetForTesting();
        fs->setResourceRoot(root.string());
        fs->setSearchPaths({"Resources_encrytion/"});
        fs->setWritablePath(writable.path());
        fs->setMissingFileNotices(false);
        ResourceCipher::installHooks();
        fs->setKeyResources(GAME_RESOURCE_KEY);
    }
    ~ResourceRoot() {
        engine::FileSystem::getInstance()->resetForTesting();
        ResourceCipher::setKeyResources("");
    }
    ResourceRoot(const ResourceRoot&) = delete;
    ResourceRoot& operator=(const ResourceRoot&) = delete;

    // Destroyed after the destructor body has run, so the file layer is reset before this folder
    // goes.
    testsupport::ScratchFolder writable;
};

}  // namespace testsupport
