// Parsed skeleton files kept for the run by (JSON path, atlas path, scale): creating the same
// skeleton again reads nothing. Failed loads are not kept, so a file that appears later loads.
#pragma once

#include <memory>
#include <string>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

// Reads both files through the file layer, parses them and loads each atlas page image through
// the texture cache. Null, with the reason in `error`, when a file is missing or does not parse.
std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& jsonFile, const std::string& atlasFile,
                                                     float scale, std::string& error);
std::size_t skeletonDataCacheSize();
void clearSkeletonDataCache();

}  // namespace engine
