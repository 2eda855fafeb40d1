// Costs of reading the game's resources and of drawing a frame of sprites.
#include "engine/crypto/Base64.h"
#include "engine/director/Director.h"
#include "engine/image/Image.h"
#include "engine/image/TextureCache.h"
#include "engine/io/FileSystem.h"
#include "engine/label/Label.h"
#include "engine/platform/GLView.h"
#include "engine/render/RenderPass.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tilemap/TmxMap.h"
#include "tests/engine/fixtures/ImageWriter.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

// Each benchmark makes its own input first, outside the timed loop: a generated level file, an
// encoded picture, or files in a folder under the system's temporary directory. The loop then
// measures one path through the engine, from parsing, decoding, text layout, path lookup and
// settings access to whole frames of sprites. File system, settings store and director are shared
// singletons, so a benchmark that uses one points it at its own paths or scene before measuring.
// Random content comes from fixed seeds and so repeats from run to run.
std::string zlibBase64(const std::vector<uint32_t>& gids) {
    std::string raw;
    for (uint32_t g : gids) {
        // The lowest byte goes first, whatever the machine's own byte order: gid 258 becomes 2, 1,
        // 0, 0.
        for (int k = 0; k < 4; ++k) raw.push_back(static_cast<char>((g >> (8 * k)) & 0xFF));
    }
    // The size works in both directions: compress reads it as the room available, here the worst
    // case, and overwrites it with the length used. The resize below then cuts the unused tail,
    // which would otherwise end up in the base64 text.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(size);
    return engine::crypto::base64Encode(packed);
}

// Shaped like the game's level file: 363 object groups of 8 objects, 4 layers of 9 x 9 per level.
std::string levelFile() {
    // The standard fixes this generator's output, and the gids take it with a plain remainder, so
    // the file comes out the same on every platform.
    std::mt19937 random(1);
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.0" orientation="orthogonal" width="9" height="9" tilewidth="120" tileheight="120">
 <tileset firstgid="1" name="cells" tilewidth="120" tileheight="120"><image source="bg-game.png" width="1080" height="1080"/>
)";
    for (int id = 0; id < 60; ++id) {
        xml += "  <tile id=\"" + std::to_string(id) + "\"><properties><property name=\"level\" value=\"" +
               std::to_string(id % 4) + "\"/><property name=\"effect\" value=\"e" + std::to_string(id) +
               "\"/></properties></tile>\n";
    }
    xml += " </tileset>\n";
    for (int level = 0; level < 363; ++level) {
        xml += " <objectgroup name=\"level" + std::to_string(level + 1) + "\">\n";
        for (int o = 0; o < 8; ++o) {
            xml += "  <object id=\"" + std::to_string(level * 8 + o) + "\" name=\"task\" x=\"" + std::to_string(o * 10) +
                   "\" y=\"0\"><properties><property name=\"type\" value=\"" + std::to_string(o) +
                   "\"/><property name=\"quantity\" value=\"" + std::to_string(10 + o) +
                   "\"/><property name=\"type_task\" value=\"1\"/><property name=\"moves\" value=\"25\"/>"
                   "<property name=\"unlock\" value=\"1,2,3.\"/></properties></object>\n";
        }
        xml += " </objectgroup>\n";
    }
    // That makes 1,452 layers, each compressed on its own from 81 gids, or 324 raw bytes.
    for (int layer = 0; layer < 363 * 4; ++layer) {
        std::vector<uint32_t> gids(81);
        // The range is 0 to 60: 0 is an empty cell in the map format, and 1 to 60 are the sixty
        // tiles above, whose ids 0 to 59 are shifted by the firstgid of 1.
        for (uint32_t& g : gids) g = random() % 61;
        xml += " <layer name=\"l" + std::to_string(layer) + "\" width=\"9\" height=\"9\"><data encoding=\"base64\" "
               "compression=\"zlib\">" + zlibBase64(gids) + "</data></layer>\n";
    }
    return xml + "</map>\n";
}

void BM_ParseLevelFile(benchmark::State& state) {
    const std::string xml = levelFile();
    for (auto _ : state) {
        engine::TmxMap* map = engine::TmxMap::createWithXml(xml, "infogame.tmx");
        benchmark::DoNotOptimize(map);
        map->retain();
        map->release();
    }
    state.counters["bytes"] = static_cast<double>(xml.size());
}
BENCHMARK(BM_ParseLevelFile)->Unit(benchmark::kMillisecond);

void BM_DecodePng1024(benchmark::State& state) {
    std::vector<uint8_t> rgba(1024 * 1024 * 4);
    std::mt19937 random(2);
    // Every byte is its pixel's column, cut to 8 bits, with the lowest three bits scrambled. Byte
    // 4100 belongs to pixel 1025, so column 1, and gets a value from 0 to 7. The noise keeps the
    // rows from compressing away to almost nothing.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>((i / 4 % 1024) ^ (random() & 7));
    const std::string png = testsupport::encodeRgbaPng(1024, 1024, rgba);
    for (auto _ : state) {
        // A new image for every pass puts the release of the decoded pixels into the timing as
        // well.
        engine::Image image;
        benchmark::DoNotOptimize(image.initWithData(reinterpret_cast<const unsigned char*>(png.data()), png.size()));
    }
}
BENCHMARK(BM_DecodePng1024)->Unit(benchmark::kMillisecond);

void BM_LayoutTrueTypeLabels(benchmark::State& state) {
    // The font is read from the system's folder, so the figures mean something only where DejaVu
    // Sans is installed there.
    engine::FileSystem::getInstance()->setResourceRoot("/usr/share/fonts/truetype/dejavu/");
    engine::FileSystem::getInstance()->setSearchPaths({""});
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // Made with new, the label has one reference that the release below gives up at once,
            // so labels don't pile up over the passes.
            auto* label = new engine::Label();
            // The number carries on across passes, so a text comes back only after 100,000 labels,
            // or 100 passes.
            label->initWithTTF("Level " + std::to_string(n++ % 100000) + " score 98765", "DejaVuSans.ttf", 40);
            benchmark::DoNotOptimize(label->getContentSize());
            label->release();
        }
    }
}
BENCHMARK(BM_LayoutTrueTypeLabels)->Unit(benchmark::kMillisecond);

void BM_FullPathFor(benchmark::State& state) {
    const bool hit = state.range(0) != 0;
    const std::string root = std::filesystem::temp_directory_path() / "engine2-bench-res/";
    std::filesystem::create_directories(root + "Resources_encrytion");
    // The unnamed stream closes at the end of the statement, so the file is complete before any
    // lookup.
    std::ofstream(root + "Resources_encrytion/img_star1.png") << "x";
    engine::FileSystem* files = engine::FileSystem::getInstance();
    files->setResourceRoot(root);
    files->setSearchPaths({"Resources_encrytion/"});
    // Notices are off so that the missing name doesn't add reporting to the lookup time; they are
    // turned on again after the loop for later benchmarks.
    files->setMissingFileNotices(false);
    const std::string name = hit ? "img_star1.png" : "img_missing.png";
    // The first lookup is left out of the timing, so the loop measures repeated ones.
    files->fullPathFor(name);
    for (auto _ : state) benchmark::DoNotOptimize(files->fullPathFor(name));
    files->setMissingFileNotices(true);
}
BENCHMARK(BM_FullPathFor)->Arg(1)->Arg(0)->ArgNames({"hit"});

// 1,000 settings writes (each its own committed transaction) or reads per iteration.
void BM_Settings(benchmark::State& state) {
    const bool writes = state.range(0) != 0;
    const std::string folder = std::filesystem::temp_directory_path() / "engine2-bench-settings/";
    // A folder left by an interrupted run would bring its old database along, so it is removed
    // first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setDatabasePath(folder + "settings.sqlite");
    // All keys exist before the loop, so reads find a value and writes replace one.
    for (int i = 0; i < 1000; ++i) store->setInt("key" + std::to_string(i), i);
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            const std::string key = "key" + std::to_string(i);
            if (writes) {
                // The rising number makes each write differ from the value stored: key0 holds 0,
                // then gets 1, and 1001 on the next pass.
                benchmark::DoNotOptimize(store->setInt(key, ++n));
            } else {
                benchmark::DoNotOptimize(store->getInt(key, -1));
            }
        }
    }
    // The store is reset before its folder is deleted, and the order matters because the database
    // file lies in that folder.
    store->resetForTesting();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_Settings)->Arg(1)->Arg(0)->ArgNames({"write"})->Unit(benchmark::kMillisecond);

void BM_RenderPass2000Sprites(benchmark::State& state) {
    const std::string root = std::filesystem::temp_directory_path() / "engine2-bench-sprites/";
    std::filesystem::create_directories(root);
    std::vector<uint8_t> rgba(64 * 64 * 4, 0x7F);
    std::ofstream(root + "img_fruit.png", std::ios::binary) << testsupport::encodeRgbaPng(64, 64, rgba);
    engine::FileSystem::getInstance()->setResourceRoot(root);
    engine::FileSystem::getInstance()->setSearchPaths({""});

    engine::Director* director = engine::Director::getInstance();
    director->resetForTests();
    engine::GLView* view = engine::GLView::create("bench");
    view->setDesignResolution(1080, 1920);
    director->setGLView(view);
    director->runScene(engine::Scene::create());
    engine::Scene* scene = director->getRunningScene();
    std::mt19937 random(3);
    std::vector<engine::Node*> parents{scene};
    for (int i = 0; i < 2000; ++i) {
        engine::Sprite* sprite = engine::Sprite::create("img_fruit.png");
        sprite->setPosition(static_cast<float>(random() % 1080), static_cast<float>(random() % 1920));
        // The local order runs from -2 to 2, so some children sort before their parent and some
        // after.
        sprite->setLocalZOrder(static_cast<int>(random() % 5) - 2);
        // This reaches 40 of the 2,000 sprites, and those that draw 0 keep the default order.
        if (i % 50 == 0) sprite->setGlobalZOrder(static_cast<float>(random() % 3));
        parents[random() % parents.size()]->addChild(sprite);
        // Every tenth sprite becomes a possible parent until the list holds 40: the scene and
        // sprites 0 to 380. A sprite joins only after it has been added itself, so it can't be
        // drawn as its own parent.
        if (i % 10 == 0 && parents.size() < 40) parents.push_back(sprite);
    }
    // The first frame is stepped untimed, so one-time work on the new scene doesn't count.
    director->step(1.f / 60);
    for (auto _ : state) director->step(1.f / 60);
    // Read before the reset below, while the last frame still belongs to this scene.
    state.counters["records"] = static_cast<double>(engine::RenderPass::getInstance().lastFrame().size());
    director->resetForTests();
}
BENCHMARK(BM_RenderPass2000Sprites)->Unit(benchmark::kMicrosecond);

}  // namespace
