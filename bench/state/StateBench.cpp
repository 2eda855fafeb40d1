// Costs of the game state on the GL thread: reading both level files, building the player
// state over a store holding every key, and one settings write (each commits before it returns).
//
// Run from the build folder (the demo data is <build>/demo), or set GAME_TEST_DATA.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/io/FileSystem.h"
#include "engine/storage/SettingsStore.h"
#include "state/DatabaseController.h"
#include "state/StoredSettings.h"
#include "toolkit/ResourceCipher.h"

namespace {

// An environment value wins as it stands, without a look at the disk. Otherwise "demo" is taken
// when it holds the resource folder, and "../demo" is returned unchecked, so a caller has to probe
// whether the data is really there.
std::string demoRoot() {
    if (const char* env = std::getenv("GAME_TEST_DATA")) return env;
    return std::filesystem::exists("demo/Resources_encrytion") ? "demo" : "../demo";
}

// A scratch writable folder with its own store, the demo data as resources and a quiet log.
struct BenchWorld {
    std::string folder;
    explicit BenchWorld(bool withDemoData = true) {
        // The process id keeps two runs at the same time apart. Worlds built one after another in
        // one process share the path, so leftovers are removed before the folder is made again.
        folder = (std::filesystem::temp_directory_path() / ("state_bench_" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
        engine::FileSystem* files = engine::FileSystem::getInstance();
        // Without the demo data nothing is found: only the player state is measured.
        files->setResourceRoot(withDemoData ? std::filesystem::absolute(demoRoot()).string() : folder);
        files->setSearchPaths({"Resources_encrytion/"});
        files->setWritablePath(folder);
        ResourceCipher::installHooks();
        files->setKeyResources(GAME_RESOURCE_KEY);
        // The store's file lies inside the scratch folder, so the destructor's remove_all takes it
        // along with the rest.
        engine::SettingsStore::getInstance()->setDatabasePath(folder + "/settings.sqlite");
    }
    ~BenchWorld() {
        // The controller goes first and the store is reopened before the folder is deleted. The
        // log sink is put back last, so messages from this tear-down stay out of the benchmark's
        // output.
        DatabaseController::resetInstanceForTests();
        engine::SettingsStore::getInstance()->reopen();
        std::filesystem::remove_all(folder);
        engine::setLogSink(nullptr);
    }
};

void BM_PreloadMap(benchmark::State& state) {
    BenchWorld world;
    DatabaseController* db = DatabaseController::getInstance();
    // A record still marked default at index 362 means the level files were not found, or hold
    // fewer than 363 entries counted from 0. Timing such a run would measure failed lookups.
    if (db->getInformationMap(362).isDefault) {
        state.SkipWithError("demo level files not found (set GAME_TEST_DATA)");
        return;
    }
    for (auto _ : state) {
        db->preloadMap();
        // No director frame runs here, so the loop drains the pool itself. Autoreleased objects
        // would otherwise pile up over the iterations, and their release is part of the measured
        // cost.
        engine::AutoreleasePool::current().drain();
        benchmark::DoNotOptimize(db->getInformationMap(0));
    }
}
BENCHMARK(BM_PreloadMap)->Unit(benchmark::kMillisecond);

void BM_ConstructOverFullStore(benchmark::State& state) {
    BenchWorld world(false);
    // Every key of the format holds a value.
    for (int level = 1; level <= 364; ++level) stored::setInt(stored::name("VL_STAR_%d", level), level % 4);
    for (int type = 0; type < 30; ++type) stored::setInt(stored::name("VL_ITEM_%d", type), 5);
    for (int id = 1; id <= 5; ++id) stored::setInt(stored::name("VL_THEME_STATUS_%d_BACKGROUND", id), 1);
    for (int type = 1; type <= 6; ++type)
        for (int level = 0; level <= 3; ++level) stored::setString(stored::name("VL_MISSION_TYPE_%d_%d", type, level), "12|0|0");
    stored::setBool("VL_ADMOB_ENABLE", true);
    stored::setInt("VL_TARGET_NOW", 200);
    stored::setInt("VL_THEME_BACKGROUND_NOW", 2);
    stored::setInt("VL_TARGET_LAST", 150);
    stored::setInt("VL_POKE_USER", 3);
    stored::setInt("VL_MONEY_FREE", 5000);
    stored::setInt("VL_MONEY_PURCHASE", 70);
    stored::setDouble("VL_TIME_HEATH", static_cast<double>(engine::WallClock::nowMilliseconds()));
    stored::setString("VL_FACEBOOK_ID", "100001234567890");
    stored::setString("VL_FACEBOOK_NAME", "Player Name");
    stored::setInt("VL_LEFT_INVITE_FRIEND", 10);
    stored::setDouble("VL_TIME_INVITE_FRIEND", static_cast<double>(engine::WallClock::nowMilliseconds()));
    std::string friends;
    // Builds "id,number|" entries, from "100000,1|" for i = 0 to "1000049,50|" for i = 49, with a
    // closing bar after the last one too.
    for (int i = 0; i < 50; ++i) friends += "10000" + std::to_string(i) + "," + std::to_string(i + 1) + "|";
    stored::setString("VL_LIST_MY_FRIEND", friends);
    stored::setFloat("KEY_BACKGROUND_VL", 0.5f);
    stored::setFloat("KEY_SOUND_VL", 0.5f);
    stored::setInt("backgroundID", 1);
    for (auto _ : state) {
        // Dropping the instance makes getInstance() below build a new one from the store. The
        // timed figure therefore holds the tear-down of the old state as well as the construction.
        DatabaseController::resetInstanceForTests();
        engine::AutoreleasePool::current().drain();
        benchmark::DoNotOptimize(DatabaseController::getInstance()->getNowTarget());
    }
}
BENCHMARK(BM_ConstructOverFullStore)->Unit(benchmark::kMillisecond);

void BM_SettingsWrite(benchmark::State& state) {
    BenchWorld world;
    int value = 0;
    // The counter changes the value on each pass, so no write repeats what the key already holds.
    for (auto _ : state) stored::setInt("VL_MONEY_FREE", ++value);
}
BENCHMARK(BM_SettingsWrite)->Unit(benchmark::kMicrosecond);

void BM_StoredStringWrite(benchmark::State& state) {
    BenchWorld world;
    int value = 0;
    for (auto _ : state) stored::setString("VL_MISSION_TYPE_1_1", std::to_string(++value) + "|0|0");
}
BENCHMARK(BM_StoredStringWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

