// A folder of empty sound files on the file layer's search path, for the audio tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/io/FileSystem.h"

namespace engine {
namespace testing {

class SoundFolder {
public:
    explicit SoundFolder(std::initializer_list<const char*> names) {
        folder_ = std::filesystem::path(::testing::TempDir()) / ("sounds-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        for (const char* name : names) std::ofstream(folder_ / name) << "ID3";
        FileSystem::getInstance()->setSearchPaths({folder_.string() + "/"});
    }
    ~SoundFolder() {
        FileSystem::getInstance()->resetForTesting();
        std::filesystem::remove_all(folder_);
    }

private:
    std::filesystem::path folder_;
};

}  // namespace testing
}  // namespace engine
