// Costs of loading the demo data's skeletons through the wrapper (cold: files read and parsed;
// warm: from the skeleton data cache, as the splash's 43 warm-ups and every later screen see
// them) and of Huffman coding and decoding 1 MiB.
//
// The demo data folder is taken from GAME_TEST_DATA (default: build/demo under the working
// folder); without skeletons there the skeleton benchmarks report an error.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/io/FileSystem.h"
#include "engine/skeleton/SkeletonDataCache.h"
#include "toolkit/WEncryptHuffman.h"
#include "toolkit/WSkeleton.h"

namespace {

// Skeleton names relative to the search path, without extension.
std::vector<std::string> demoSkeletons() {
    const char* env = std::getenv("GAME_TEST_DATA");
    const std::string root = env != nullptr && env[0] != '\0' ? std::string(env) : std::string("build/demo");
    const std::filesystem::path search = std::filesystem::path(root) / "Resources_encrytion";
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(search, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".json") continue;
        std::filesystem::path atlas = it->path();
        atlas.replace_extension(".atlas");
        if (!std::filesystem::exists(atlas)) continue;
        std::filesystem::path relative = std::filesystem::relative(it->path(), search);
        relative.replace_extension("");
        names.push_back(relative.generic_string());
    }
    engine::FileSystem::getInstance()->setResourceRoot(root + "/");
    engine::FileSystem::getInstance()->setSearchPaths({"Resources_encrytion/"});
    engine::FileSystem::getInstance()->setMissingFileNotices(false);
    return names;
}

void loadAll(const std::vector<std::string>& names, std::size_t count) {
    engine::Director* director = engine::Director::getInstance();
    for (std::size_t i = 0; i < count && i < names.size(); ++i) {
        benchmark::DoNotOptimize(SkeletonAnimationCustom::createWithName(names[i]));
    }
    director->step(0.0f);  // drains the autoreleased nodes
}

void BM_LoadDemoSkeletonsCold(benchmark::State& state) {
    const std::vector<std::string> names = demoSkeletons();
    if (names.empty()) {
        state.SkipWithError("no demo skeletons (set GAME_TEST_DATA)");
        return;
    }
    for (auto _ : state) {
        engine::clearSkeletonDataCache();
        loadAll(names, names.size());
    }
    state.counters["skeletons"] = static_cast<double>(names.size());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(names.size()));
}
BENCHMARK(BM_LoadDemoSkeletonsCold)->Unit(benchmark::kMillisecond);

void BM_WarmDemoSkeletons43(benchmark::State& state) {
    const std::vector<std::string> names = demoSkeletons();
    if (names.size() < 43) {
        state.SkipWithError("fewer than 43 demo skeletons (set GAME_TEST_DATA)");
        return;
    }
    engine::clearSkeletonDataCache();
    loadAll(names, 43);
    for (auto _ : state) loadAll(names, 43);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 43);
}
BENCHMARK(BM_WarmDemoSkeletons43)->Unit(benchmark::kMillisecond);

std::string textLikeBytes(std::size_t size) {
    // Skewed symbol frequencies, like text and level data, so the coder has work to do.
    std::mt19937 generator(99);
    std::geometric_distribution<int> symbol(0.08);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(symbol(generator) & 0xff);
    return bytes;
}

constexpr std::size_t kOneMiB = 1u << 20;

void BM_HuffmanEncode1MiB(benchmark::State& state) {
    const std::string input = textLikeBytes(kOneMiB);
    std::size_t packed = 0;
    for (auto _ : state) {
        const std::string out = WEncrypt::Huffman::encode(input);
        packed = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["ratio"] = static_cast<double>(packed) / static_cast<double>(kOneMiB);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kOneMiB));
}
BENCHMARK(BM_HuffmanEncode1MiB)->Unit(benchmark::kMillisecond);

void BM_HuffmanDecode1MiB(benchmark::State& state) {
    const std::string packed = WEncrypt::Huffman::encode(textLikeBytes(kOneMiB));
    for (auto _ : state) {
        std::string out;
        benchmark::DoNotOptimize(WEncrypt::Huffman::decode(packed, out));
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kOneMiB));
}
BENCHMARK(BM_HuffmanDecode1MiB)->Unit(benchmark::kMillisecond);

}  // namespace
