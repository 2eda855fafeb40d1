// The level files: a small hand-made map of two levels (and a tutorial map of one), plain and
// packed, and damaged variants.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/crypto/Xxtea.h"
#include "engine/io/FileSystem.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tilemap/TmxMap.h"
#include "state/DatabaseController.h"
#include "state/GameFunction.h"
#include "support/state/StateFixture.h"

namespace {

// An RGBA picture of the given size as PNG bytes.
std::string png(unsigned width, unsigned height) {
    // PNG stores its integers with the most significant byte first, so the shifts run 24, 16, 8, 0
    // and a width of 30 becomes the bytes 0, 0, 0, 30.
    auto be32 = [](std::string& out, uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
    };
    // A PNG chunk is length, type, data and checksum. The length counts the data alone, while the
    // CRC covers the type and the data together, so the two are taken from different strings.
    auto chunk = [&](std::string& out, const char* type, const std::string& data) {
        be32(out, static_cast<uint32_t>(data.size()));
        std::string body = std::string(type, 4) + data;
        out += body;
        be32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
    };
    std::string header;
    be32(header, width);
    be32(header, height);
    // Eight bits a channel, colour type 6 for RGBA, then three zero bytes for the standard
    // compression, filtering and no interlacing. The explicit length is needed because a literal
    // read as a C string would end at the first zero byte.
    header += std::string("\x08\x06\x00\x00\x00", 5);
    std::string rows;
    // Each row begins with a filter byte, 0 for unfiltered, before its four bytes a pixel. A
    // picture 30 wide and 20 high gives 20 rows of 121 bytes, 2420 in all.
    for (unsigned y = 0; y < height; ++y) rows += '\0' + std::string(width * 4, '\x7f');
    // compressBound gives the worst case as room for the output; compress then writes the real
    // length back into size. Without the resize the unused tail would end up in the IDAT chunk.
    uLongf size = compressBound(rows.size());
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<const Bytef*>(rows.data()), rows.size());
    packed.resize(size);
    std::string out("\x89PNG\r\n\x1a\n", 8);
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", "");
    return out;
}

// Without a type the attribute is left out, which TMX reads as a string. Names and values are
// pasted in unescaped, so they must not hold quotes, ampersands or angle brackets.
std::string property(const char* name, const char* value, const char* type = nullptr) {
    std::string p = std::string("<property name=\"") + name + "\"";
    if (type) p += std::string(" type=\"") + type + "\"";
    return p + " value=\"" + value + "\"/>";
}

// typeAttribute becomes an attribute of the object element itself, apart from a property that is
// also called type. Level one gives its task both, to show which of them the record takes.
std::string object(int id, const char* name, const std::string& properties, const char* typeAttribute = nullptr) {
    std::string o = "<object id=\"" + std::to_string(id) + "\" name=\"" + name + "\"";
    if (typeAttribute) o += std::string(" type=\"") + typeAttribute + "\"";
    return o + " x=\"0\" y=\"0\"><properties>" + properties + "</properties></object>\n";
}

// The declared 10 by 10 matches neither picture that the fixture writes (30 by 20 and 12 by 8), so
// a size of 10 by 10 in a test means the value from the map file was left alone.
std::string tileset(int firstGid, const char* image) {
    return "<tileset firstgid=\"" + std::to_string(firstGid) +
           "\" name=\"t\" tilewidth=\"90\" tileheight=\"90\"><image source=\"" + image +
           "\" width=\"10\" height=\"10\"/></tileset>\n";
}

// Four layers a level, in this fixed order. The levels are told apart by position, so the layers
// of level two must follow straight after those of level one.
std::string layers(int level) {
    std::string out;
    const char* kinds[] = {"cells", "effects", "fruits", "fruit_effects"};
    for (const char* kind : kinds) {
        out += "<layer name=\"l" + std::to_string(level) + "_" + kind +
               "\" width=\"2\" height=\"2\"><data encoding=\"csv\">1,1,1,1</data></layer>\n";
    }
    return out;
}

// Expected to give two tasks: score becomes kind 1 and type_task 0 becomes kind 2. The totalscore
// object fills a field of its own, and the object with quantity 7 adds no task.
std::string levelOne() {
    return "<objectgroup name=\"level1\">\n" +
           object(1, "totalscore", property("quantity", "3000", "int")) +
           object(2, "score", property("quantity", "1000", "int") + property("type", "0", "int")) +
           object(3, "task",
                  property("type", "12", "int") + property("quantity", "20", "int") + property("type_task", "0", "int"),
                  "attribute") +
           object(4, "",  property("quantity", "7", "int")) +
           object(5, "info_game",
                  property("animal", "1", "int") + property("moves", "20", "int") + property("focus1", "1,2,1,3.") +
                      property("focus2", ".") + property("swap1", "1,2,1,3.") + property("swap2", ".") +
                      property("limit", "5.") + property("unlock", "1,2,3.") + property("drop", "") +
                      property("background", "") + property("new_unlock", "") + property("type", "1,2,3.")) +
           "</objectgroup>\n";
}

// Here the bee object becomes kind 0 and type_task 3 becomes kind 5. There is no totalscore
// object, so the total is expected to be 0.
std::string levelTwo() {
    return "<objectgroup name=\"level2\">\n" +
           object(1, "bee", property("type", "1", "int") + property("quantity", "2", "int")) +
           object(2, "task", property("type", "3", "int") + property("quantity", "9", "int") +
                                 property("type_task", "3", "int")) +
           object(3, "info_game",
                  property("animal", "2", "int") + property("moves", "35", "int") + property("focus1", "4,4.") +
                      property("focus2", "5,5.") + property("swap1", ".") + property("swap2", "2,2,2,3.") +
                      property("limit", "4,6.") + property("unlock", "1.") + property("drop", "4,5.") +
                      property("background", "2") + property("new_unlock", "6") + property("type", "1,2,3,4.")) +
           "</objectgroup>\n";
}

// The count of tilesets must lie between 0 and 3, the number of picture names listed below.
std::string map(int tilesets, const std::string& body) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.0\" orientation=\"orthogonal\" "
        "width=\"2\" height=\"2\" tilewidth=\"90\" tileheight=\"90\">\n";
    const char* images[] = {"bg-game.png", "fruit.png", "effect_map.png"};
    // Each tileset gets a range of four tile numbers, so the first ones are 1, 5 and 9.
    for (int i = 0; i < tilesets; ++i) out += tileset(1 + 4 * i, images[i]);
    return out + body + "</map>\n";
}

// Passing 2 drops the effect_map.png tileset, which is how a test gets a map without its third
// tileset.
std::string levelMap(int tilesets = 3) { return map(tilesets, layers(1) + layers(2) + levelOne() + levelTwo()); }

class LevelFiles : public StateFixture {
protected:
    // No fruit.png is written. The second tileset is expected to keep its declared size, and the
    // test that counts log lines expects none about that picture.
    void writePictures() {
        writeResource("bg-game.png", png(30, 20));
        writeResource("effect_map.png", png(12, 8));
    }
    // The only tutorial level sits in a group named level2 but is asked for with index 0.
    void writeAll() {
        writePictures();
        writeResource("infogame.tmx", levelMap());
        writeResource("tutorial_game.tmx", map(3, layers(1) + levelTwo()));
    }
    // An ASSERT in a helper leaves just the helper, not the test that called it, so a test goes on
    // after a failure here.
    void expectLevelOne(const StructInformationGamePlay& r) {
        EXPECT_FALSE(r.isDefault);
        EXPECT_EQ(r.totalScore, 3000);
        ASSERT_EQ(r.tasks.size(), 2u);
        EXPECT_EQ(r.tasks[0].kind, 1);
        EXPECT_EQ(r.tasks[0].quantity, 1000);
        EXPECT_EQ(r.tasks[1].kind, 2);
        EXPECT_EQ(r.tasks[1].quantity, 20);
        EXPECT_EQ(r.tasks[1].type, 12);  // the property, not the object's type attribute
        EXPECT_EQ(r.animal, 1);
        EXPECT_EQ(r.moves, 20);
        EXPECT_EQ(r.newUnlock, 0);
        // This is the value while no background is stored; with 3 stored the same level gives 3,
        // so this helper fits only tests that leave the setting alone.
        EXPECT_EQ(r.background, 1);
        // focus1 holds eight characters and focus2 just the full stop, which counts as 1. Level
        // two fills both and is expected to count 0.
        EXPECT_EQ(r.focusCount, 1);
        EXPECT_EQ(r.focus[0], (std::vector<LevelPoint>{{1, 2}, {1, 3}}));
        EXPECT_TRUE(r.focus[1].empty());
        EXPECT_EQ(r.swap[0], (std::vector<LevelPoint>{{1, 2}, {1, 3}}));
        EXPECT_EQ(r.type, (std::vector<int>{1, 2, 3}));
        // The list is filled with zeros up to the number of types: "5." with three types gives 5,
        // 0, 0, and in level two "4,6." with four types gives 4, 6, 0, 0.
        EXPECT_EQ(r.limit, (std::vector<int>{5, 0, 0}));
        EXPECT_EQ(r.unlock, (std::vector<int>{1, 2, 3}));
        EXPECT_TRUE(r.drop.empty());
    }
    void expectLevelTwo(const StructInformationGamePlay& r) {
        EXPECT_FALSE(r.isDefault);
        EXPECT_EQ(r.totalScore, 0);
        ASSERT_EQ(r.tasks.size(), 2u);
        EXPECT_EQ(r.tasks[0].kind, 0);
        EXPECT_EQ(r.tasks[0].type, 1);
        // The kind is type_task plus 2, so 3 becomes 5.
        EXPECT_EQ(r.tasks[1].kind, 5);
        EXPECT_EQ(r.tasks[1].quantity, 9);
        EXPECT_EQ(r.animal, 2);
        EXPECT_EQ(r.moves, 35);
        EXPECT_EQ(r.newUnlock, 6);
        EXPECT_EQ(r.background, 2);
        EXPECT_EQ(r.focusCount, 0);  // both hints are longer than two characters
        EXPECT_EQ(r.focus[1], (std::vector<LevelPoint>{{5, 5}}));
        // Numbers are taken in pairs up to the full stop, so "2,2,2,3." is the two points (2,2)
        // and (2,3).
        EXPECT_EQ(r.swap[1], (std::vector<LevelPoint>{{2, 2}, {2, 3}}));
        EXPECT_EQ(r.limit, (std::vector<int>{4, 6, 0, 0}));
        EXPECT_EQ(r.drop, (std::vector<int>{4, 5}));
    }
};

TEST_F(LevelFiles, EveryLevelGivesItsRecord) {
    writeAll();
    DatabaseController* d = db();
    expectLevelOne(d->getInformationMap(0));
    expectLevelTwo(d->getInformationMap(1));
    expectLevelTwo(d->getTutorialMap(0));
    // With two levels the valid indexes are 0 and 1, so 2 is the first one past the end.
    for (int index : {-1, 2, 1000}) {
        EXPECT_TRUE(d->getInformationMap(index).isDefault) << index;
        EXPECT_TRUE(d->getTutorialMap(index).isDefault) << index;
    }
    // Index 1 is valid in the level map but past the end of the tutorial map, so it can't join the
    // loop above.
    EXPECT_TRUE(d->getTutorialMap(1).isDefault);

    // Level k's board is layers 4(k - 1) to 4(k - 1) + 3 of the retained map.
    ASSERT_NE(d->getInforGame(), nullptr);
    const auto& layerList = d->getInforGame()->getLayers();
    ASSERT_EQ(layerList.size(), 8u);
    EXPECT_EQ(layerList[4].getName(), "l2_cells");
    EXPECT_EQ(layerList[7].getName(), "l2_fruit_effects");
    ASSERT_EQ(d->getInforGame()->getObjectGroups().size(), 2u);
    EXPECT_EQ(d->getInforGame()->getObjectGroups()[1].getName(), "level2");

    // The first and third tilesets carry the sizes of their pictures.
    const auto& sets = d->getInforGame()->getTilesets();
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(sets[0].getImageSize(), engine::Size(30, 20));
    // No picture was written for this tileset, so the size from the map stays.
    EXPECT_EQ(sets[1].getImageSize(), engine::Size(10, 10));
    EXPECT_EQ(sets[2].getImageSize(), engine::Size(12, 8));
    EXPECT_EQ(d->getTutorialGame()->getTilesets()[2].getImageSize(), engine::Size(12, 8));
}

TEST_F(LevelFiles, StoredBackgroundIsTheDefault) {
    writeAll();
    engine::SettingsStore::getInstance()->setInt(GameFunction::_getKey("backgroundID"), 3);
    // Level one takes the stored value, while level two names background 2 itself and keeps it.
    EXPECT_EQ(db()->getInformationMap(0).background, 3);
    EXPECT_EQ(db()->getInformationMap(1).background, 2);
}

TEST_F(LevelFiles, PackedFileGivesTheSameRecords) {
    writePictures();
    const auto packed = engine::crypto::xxteaEncipher(levelMap(), GAME_RESOURCE_KEY);
    ASSERT_TRUE(packed.has_value());
    // Only the packed name is written, without a plain infogame.tmx beside it, so the records can
    // come from nowhere but the unpacked text.
    writeResource("infogame.tmx.pack", *packed);
    expectLevelOne(db()->getInformationMap(0));
    expectLevelTwo(db()->getInformationMap(1));
    EXPECT_EQ(db()->getInforGame()->getTilesets()[0].getImageSize(), engine::Size(30, 20));
}

TEST_F(LevelFiles, MissingTilesetsAndPicturesLeaveSizesAndAreLogged) {
    writeResource("bg-game.png", png(30, 20));
    // The two gaps are split over the two files: this map lacks the third tileset, while the
    // tutorial map has it but its picture effect_map.png was never written. Each gives its own log
    // line.
    writeResource("infogame.tmx", levelMap(2));
    writeResource("tutorial_game.tmx", map(3, layers(1) + levelTwo()));
    DatabaseController* d = db();
    expectLevelOne(d->getInformationMap(0));
    EXPECT_TRUE(logs().contains("Error 'preloadMap': infogame.tmx has no tileset 3"));
    EXPECT_TRUE(logs().contains("Error 'preloadMap': picture effect_map.png not found"));
    EXPECT_EQ(d->getInforGame()->getTilesets()[0].getImageSize(), engine::Size(30, 20));
    EXPECT_EQ(d->getTutorialGame()->getTilesets()[2].getImageSize(), engine::Size(10, 10));
}

TEST_F(LevelFiles, UnreadableFilesGiveDefaultRecordsAndAnErrorLine) {
    writePictures();
    // Two failures at once: this text leaves its elements unclosed and is not well-formed XML,
    // while tutorial_game.tmx is not written at all.
    writeResource("infogame.tmx", "<map><objectgroup>");
    DatabaseController* d = db();
    EXPECT_TRUE(d->getInformationMap(0).isDefault);
    EXPECT_EQ(d->getInformationMap(0).moves, 0);
    EXPECT_TRUE(d->getTutorialMap(0).isDefault);
    EXPECT_EQ(d->getInforGame(), nullptr);
    EXPECT_TRUE(logs().contains("Error 'preloadMap': infogame.tmx"));
    EXPECT_TRUE(logs().contains("Error 'preloadMap': tutorial_game.tmx"));
}

TEST_F(LevelFiles, TasksOfAnUnknownKindAreSkippedWithOneLineAndTheLevelsStillRead) {
    writePictures();
    // The largest int as a kind once crashed the sanitizer build: the kind was summed unchecked.
    const std::string unknownTasks =
        "<objectgroup name=\"level3\">\n" +
        object(1, "task", property("type", "1", "int") + property("quantity", "4", "int") +
                              property("type_task", "2147483647", "int")) +
        object(2, "task", property("type", "2", "int") + property("quantity", "5", "int") +
                              property("type_task", "-9", "int")) +
        object(3, "task", property("type", "3", "int") + property("quantity", "6", "int") +
                              property("type_task", "1", "int")) +
        object(4, "info_game", property("moves", "30", "int") + property("type", "1,2.")) + "</objectgroup>\n";
    // Level three has objects but no layers of its own, and its record is still expected to be
    // read. Of its type_task values only 1 is a known kind; 2147483647 and -9 are refused.
    writeResource("infogame.tmx", map(3, layers(1) + layers(2) + levelOne() + levelTwo() + unknownTasks));
    writeResource("tutorial_game.tmx", map(3, layers(1) + levelTwo()));
    DatabaseController* d = db();
    expectLevelOne(d->getInformationMap(0));
    expectLevelTwo(d->getInformationMap(1));
    const StructInformationGamePlay third = d->getInformationMap(2);
    EXPECT_FALSE(third.isDefault);
    ASSERT_EQ(third.tasks.size(), 1u);
    // type_task 1 plus 2 gives 3, and the quantity of 6 shows that the third task is the one that
    // survived.
    EXPECT_EQ(third.tasks[0].kind, 3);
    EXPECT_EQ(third.tasks[0].quantity, 6);
    EXPECT_EQ(third.moves, 30);
    EXPECT_EQ(logs().count("Error 'preloadMap': infogame.tmx: 2 tasks of an unknown kind skipped"), 1);
    // Both refused tasks share one line, and nothing else may be logged, for the tutorial map
    // either.
    EXPECT_EQ(logs().lines().size(), 1u);
}

// The generated demo data: every level and tutorial level reads as a real record.
TEST_F(LevelFiles, DemoLevelFilesReadWhole) {
    const char* demo = std::getenv("GAME_TEST_DATA");
    // The null check has to come first, since building a std::string from a null pointer is
    // undefined.
    if (!demo || !std::filesystem::exists(std::string(demo) + "/Resources_encrytion/infogame.tmx")) {
        GTEST_SKIP() << "demo data not generated";
    }
    // The root and the search path together lead to the same file that the check above looked for,
    // and they are set before any level is asked for.
    engine::FileSystem::getInstance()->setResourceRoot(demo);
    engine::FileSystem::getInstance()->setSearchPaths({"Resources_encrytion/"});
    DatabaseController* d = db();
    for (int index = 0; index < 363; ++index) {
        const StructInformationGamePlay r = d->getInformationMap(index);
        EXPECT_FALSE(r.isDefault) << index;
        EXPECT_GT(r.moves, 0) << index;
        EXPECT_FALSE(r.tasks.empty()) << index;
    }
    // The loop covers indexes 0 to 362, so 363 is the first index past the end.
    EXPECT_TRUE(d->getInformationMap(363).isDefault);
    EXPECT_FALSE(d->getTutorialMap(0).isDefault);
    ASSERT_NE(d->getInforGame(), nullptr);
    EXPECT_EQ(d->getInforGame()->getLayers().size(), 363u * 4);
}

}  // namespace
