// A folder on the search path with small pictures made by the test (PNG of a given size).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/fixtures/ImageWriter.h"
#include "engine/io/FileSystem.h"
#include "tools/testsupport/ScratchFolder.h"
#include "toolkit/WSupport.h"

namespace testsupport {

class PictureFolder {
public:
    PictureFolder() {
        engine::FileSystem::getInstance()->resetForTesting();
        engine::FileSystem::getInstance()->setSearchPaths({folder.path()});
        WSupport::clearTextureChecksForTesting();
    }
    ~PictureFolder() {
        WSupport::clearTextureChecksForTesting();
        engine::FileSystem::getInstance()->resetForTesting();
    }
    // An opaque picture whose pixels encode their coordinates (r = x, g = y).
    std::string picture(const std::string& name, int width, int height) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::uint8_t* p = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
                p[0] = static_cast<std::uint8_t>(x);
                p[1] = static_cast<std::uint8_t>(y);
                p[2] = 0;
                p[3] = 255;
            }
        }
        return folder.write(name, testsupport::encodeRgbaPng(width, height, rgba));
    }
    std::string file(const std::string& name, const std::string& bytes) { return folder.write(name, bytes); }

    testsupport::ScratchFolder folder{"pictures"};
};

}  // namespace testsupport
