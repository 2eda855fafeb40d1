/*
 * Loads a skeleton with its atlas and hands the same read-only object to later callers with the
 * same key. On a miss it checks both files, parses the JSON, reads the atlas and loads the page
 * images, and only then stores the result.
 */
#include "engine/skeleton/SkeletonDataCache.h"

#include <map>
#include <tuple>

#include "engine/base/Log.h"
#include "engine/image/TextureCache.h"
#include "engine/io/FileSystem.h"

namespace engine {

namespace {
using Key = std::tuple<std::string, std::string, float>;
std::map<Key, std::shared_ptr<const SkeletonData>>& cache() {
    static std::map<Key, std::shared_ptr<const SkeletonData>> map;
    return map;
}

std::string folderOf(const std::string& path) {
    // The slash is kept so a page name can be appended directly: "a/b.atlas" gives "a/", a bare
    // file name gives "".
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
}  // namespace

std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& jsonFile, const std::string& atlasFile,
                                                     float scale, std::string& error) {
    // Scale belongs in the key because the reader multiplies it into the stored positions and
    // sizes.
    const Key key{jsonFile, atlasFile, scale};
    auto found = cache().find(key);
    if (found != cache().end()) return found->second;

    FileSystem* files = FileSystem::getInstance();
    for (const std::string* name : {&jsonFile, &atlasFile})
        if (name->empty() || !files->exists(*name)) {
            error = "file not found: " + *name;
            return nullptr;
        }
    auto data = std::make_shared<SkeletonData>();
    if (!readSkeletonJson(files->readString(jsonFile), scale, *data, error)) {
        error = jsonFile + ": " + error;
        return nullptr;
    }
    data->pages = readAtlas(files->readString(atlasFile));
    const std::string folder = folderOf(atlasFile);
    // A missing image is only logged; the skeleton still loads and is cached.
    for (const AtlasPage& page : data->pages)
        if (!TextureCache::getInstance()->load(folder + page.name))
            log("skeleton page image missing: %s", (folder + page.name).c_str());
    cache()[key] = data;
    return data;
}

std::size_t skeletonDataCacheSize() { return cache().size(); }

// Drops only the cache's own references; a node holding the data keeps it alive.
void clearSkeletonDataCache() { cache().clear(); }

}  // namespace engine
