// Costs of the resource cipher and the text table: deciphering a large pack, MD5 of large data,
// and parsing the demo "strings.data" (plain or packed, found the way the game finds it).
//
// The demo data folder is taken from GAME_TEST_DATA (default: build/demo under the working
// folder; argument 1 reads the packed twin, <folder>-packed); without it a synthetic table of
// the same shape is parsed and the label says so.
#include "engine/crypto/Md5.h"
#include "engine/crypto/Xxtea.h"
#include "engine/io/FileSystem.h"
#include "toolkit/ResourceCipher.h"
#include "toolkit/WXmlReader.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>

namespace {

constexpr std::size_t kFourMiB = 4u << 20;

std::string randomBytes(std::size_t size) {
    std::mt19937 generator(12345);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(generator() & 0xff);
    }
    return bytes;
}

void BM_DecipherPack4MiB(benchmark::State& state) {
    const std::string key = GAME_RESOURCE_KEY;
    const std::string cipher = *engine::crypto::xxteaEncipher(randomBytes(kFourMiB), key);
    for (auto _ : state) {
        auto plain = engine::crypto::xxteaDecipher(cipher, key);
        benchmark::DoNotOptimize(plain);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFourMiB));
}
BENCHMARK(BM_DecipherPack4MiB)->Unit(benchmark::kMillisecond);

void BM_Md5Of4MiB(benchmark::State& state) {
    const std::string data = randomBytes(kFourMiB);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::crypto::md5Hex(data));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFourMiB));
}
BENCHMARK(BM_Md5Of4MiB)->Unit(benchmark::kMillisecond);

// The plain demo tree, or with `packed` the same files as packs.
std::string demoFolder(bool packed) {
    const char* env = std::getenv("GAME_TEST_DATA");
    std::string folder = env != nullptr && env[0] != '\0' ? std::string(env) : std::string("build/demo");
    return packed ? folder + "-packed" : folder;
}

// Points the file layer at the demo data with the cipher plugged in; the full path of
// "strings.data" (its pack, when that is how it ships), or "" when there is none.
std::string demoStringsPath(bool packed) {
    engine::FileSystem* fs = engine::FileSystem::getInstance();
    fs->resetForTesting();
    const std::string folder = demoFolder(packed);
    fs->setResourceRoot(folder[0] == '/' ? folder : fs->getResourceRoot() + folder);
    fs->setSearchPaths({"Resources_encrytion/", ""});
    fs->setMissingFileNotices(false);
    fs->setWritablePath("/tmp/bench_toolkit/");
    ResourceCipher::installHooks();
    fs->setKeyResources(GAME_RESOURCE_KEY);
    return fs->fullPathFor("strings.data");
}

void BM_ParseStringsData(benchmark::State& state) {
    std::string path = demoStringsPath(state.range(0) != 0);
    if (path.empty()) {
        std::string table = "synthetic|\n";
        for (int i = 0; i < 150; ++i) {
            table += "txt_entry_" + std::to_string(i) + "|Some text of the game, number %d here|\n";
        }
        path = engine::FileSystem::getInstance()->writablePath() + "bench-strings.data";
        engine::FileSystem::getInstance()->writeString(path, table);
        state.SetLabel("synthetic table (no demo data found)");
    } else {
        state.SetLabel(path);
    }
    for (auto _ : state) {
        WXmlReader::getInstance()->clearForTesting();
        WXmlReader::getInstance()->preload(path);
        benchmark::DoNotOptimize(WXmlReader::getInstance()->table().size());
    }
    state.counters["entries"] = static_cast<double>(WXmlReader::getInstance()->table().size());
}
BENCHMARK(BM_ParseStringsData)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

