// The texture checks over every name of the demo texture list "data.txt": cold (each picture
// read, decoded and given a frame) and then answered from the per-name cache.
#include "engine/image/TextureCache.h"
#include "engine/io/FileSystem.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "toolkit/ResourceCipher.h"
#include "toolkit/WFile.h"
#include "toolkit/WSupport.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// An empty environment value counts as unset. The suffix is added before the path is made
// absolute, so the packed default becomes the resource root followed by "build/demo-packed".
std::string demoRoot(bool packed) {
    const char* env = std::getenv("GAME_TEST_DATA");
    std::string folder = env != nullptr && env[0] != '\0' ? std::string(env) : std::string("build/demo");
    if (packed) {
        folder += "-packed";
    }
    if (folder[0] != '/') {
        folder = engine::FileSystem::getInstance()->getResourceRoot() + folder;
    }
    return folder;
}

std::vector<std::string> useDemoList(bool packed) {
    engine::FileSystem* fs = engine::FileSystem::getInstance();
    // The reset must come before demoRoot() reads the resource root. Otherwise a second call would
    // append the relative folder to the demo path set by the first.
    fs->resetForTesting();
    fs->setResourceRoot(demoRoot(packed));
    fs->setSearchPaths({"Resources_encrytion/"});
    fs->setWritablePath("/tmp/bench_toolkit/");
    fs->setMissingFileNotices(false);
    ResourceCipher::installHooks();
    fs->setKeyResources(GAME_RESOURCE_KEY);
    return WSupport::split(WFile::getContentFile("data.txt"), '|');
}

// Drops the remembered answers, the frames and the textures together. Anything left in one of
// these layers could answer a name without its picture being read and decoded again.
void forgetTextures() {
    WSupport::clearTextureChecksForTesting();
    engine::SpriteFrameCache::getInstance()->removeAll();
    engine::TextureCache::getInstance()->removeAll();
}

void BM_CheckTextureCacheCold(benchmark::State& state) {
    const bool packed = state.range(0) != 0;
    const std::vector<std::string> names = useDemoList(packed);
    if (names.empty()) {
        state.SkipWithError("no demo data.txt (set GAME_TEST_DATA to the demo folder)");
        return;
    }
    int available = 0;
    for (auto _ : state) {
        // Emptying the caches is paused out of the timing, so the figure covers the loading alone.
        state.PauseTiming();
        forgetTextures();
        state.ResumeTiming();
        // Starts again for each pass, so the counter reports the names available in one pass and
        // not a sum that grows with the iterations.
        available = 0;
        for (const std::string& name : names) {
            available += WSupport::checkTextureCache(name, false) ? 1 : 0;
        }
    }
    state.counters["names"] = static_cast<double>(names.size());
    state.counters["available"] = available;
    state.SetLabel(packed ? "packed tree" : "plain tree");
}
// Argument 0 reads the plain tree and argument 1 the packed one.
BENCHMARK(BM_CheckTextureCacheCold)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CheckTextureCacheWarm(benchmark::State& state) {
    const std::vector<std::string> names = useDemoList(false);
    if (names.empty()) {
        state.SkipWithError("no demo data.txt (set GAME_TEST_DATA to the demo folder)");
        return;
    }
    // Clears whatever an earlier benchmark left, then one untimed pass fills the caches for the
    // timed loop.
    forgetTextures();
    for (const std::string& name : names) {
        WSupport::checkTextureCache(name, false);
    }
    for (auto _ : state) {
        int available = 0;
        for (const std::string& name : names) {
            available += WSupport::checkTextureCache(name, false) ? 1 : 0;
        }
        benchmark::DoNotOptimize(available);
    }
    state.counters["names"] = static_cast<double>(names.size());
    // Counts single names, so the reported rate is checks per second and does not depend on the
    // list's length.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}
BENCHMARK(BM_CheckTextureCacheWarm)->Unit(benchmark::kMicrosecond);

}  // namespace
