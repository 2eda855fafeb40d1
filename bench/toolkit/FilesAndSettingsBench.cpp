// Costs of the file layer's resolution (path-cache hit and miss) and of settings writes and
// reads (each write is its own committed transaction).
#include "engine/io/FileSystem.h"
#include "engine/storage/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The folder is made on the first call and kept in a static, so the benchmarks of this program
// share one tree. The closing slash lets callers append names directly.
std::string scratchFolder() {
    static std::string folder;
    if (folder.empty()) {
        // mkdtemp writes the chosen name over the six X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/bench-files-XXXXXX";
        folder = std::string(::mkdtemp(pattern)) + "/";
    }
    return folder;
}

void prepareTree() {
    engine::FileSystem* fs = engine::FileSystem::getInstance();
    fs->setResourceRoot(scratchFolder());
    fs->createDirectory(scratchFolder() + "first");
    fs->createDirectory(scratchFolder() + "Resources_encrytion/img_worldmap12");
    fs->writeString(scratchFolder() + "Resources_encrytion/img_worldmap12/lamp1.png", "x");
    // "first" exists but stays empty, so the picture is found under the second search path, after
    // one failed try.
    fs->setSearchPaths({"first", "Resources_encrytion/"});
    fs->setMissingFileNotices(false);
}

void BM_FullPathCacheHit(benchmark::State& state) {
    prepareTree();
    engine::FileSystem* fs = engine::FileSystem::getInstance();
    // Resolves the name once before timing, so the loop measures answers from the path cache.
    fs->fullPathFor("img_worldmap12/lamp1.png");
    for (auto _ : state) {
        benchmark::DoNotOptimize(fs->fullPathFor("img_worldmap12/lamp1.png"));
    }
}
BENCHMARK(BM_FullPathCacheHit);

void BM_FullPathMiss(benchmark::State& state) {
    prepareTree();
    engine::FileSystem* fs = engine::FileSystem::getInstance();
    for (auto _ : state) {
        benchmark::DoNotOptimize(fs->fullPathFor("img_missing.png"));
    }
}
BENCHMARK(BM_FullPathMiss);

void BM_Settings1000Writes(benchmark::State& state) {
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setDatabasePath(scratchFolder() + "settings.sqlite");
    // Shifts the values by one per pass: "key5" gets 5, then 6, so a pass does not rewrite what is
    // stored.
    int round = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            store->setInt("key" + std::to_string(i), i + round);
        }
        ++round;
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Settings1000Writes)->Unit(benchmark::kMillisecond);

void BM_Settings1000Reads(benchmark::State& state) {
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setDatabasePath(scratchFolder() + "settings.sqlite");
    for (int i = 0; i < 1000; ++i) {
        store->setInt("key" + std::to_string(i), i);
    }
    // Summing keeps the reads from being optimised away. A pass adds 499,500, which would overflow
    // a 32-bit int after about 4,300 passes, hence long long.
    long long sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            sum += store->getInt("key" + std::to_string(i), 0);
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Settings1000Reads)->Unit(benchmark::kMillisecond);

}  // namespace

