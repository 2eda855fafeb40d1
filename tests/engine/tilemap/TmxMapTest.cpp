/*
 * Builds small maps as XML text, writes them to a scratch folder, loads them by name and compares
 * what was read with the values put in. The map text is the same in most tests: two tilesets, two
 * object groups and two layers, one of each inside a group, with only the first layer's data
 * element and an optional extra tileset exchanged. The same six gids are written in five
 * encodings, which must read alike, while damaged data must give null and one log line. The last
 * test reads a large level file named through an environment variable and is skipped where that
 * file is absent.
 */
#include "engine/tilemap/TmxMap.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/crypto/Base64.h"
#include "tools/testsupport/ScratchFolder.h"
#include "engine/io/FileSystem.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>

namespace {

using engine::TmxMap;

// 3 columns x 2 rows, row 0 at the top; the last tile is gid 7 flipped horizontally.
const std::vector<uint32_t> kGids = {1, 2, 0, 5, 6, 7 | engine::kTmxFlippedHorizontally};

// Packs each gid into four bytes, lowest byte first, the layout of base64 tile data. Gid 5 becomes
// 05 00 00 00, and the six gids of kGids make 24 bytes.
std::string littleEndian(const std::vector<uint32_t>& gids) {
    std::string bytes;
    for (uint32_t g : gids) {
        // Shifting picks the bytes by value, so the result does not depend on the byte order of
        // the machine running the test.
        for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<char>((g >> (8 * k)) & 0xFF));
    }
    return bytes;
}

// Compresses the whole input in one call and returns exactly the bytes produced, in a zlib or a
// gzip wrapper.
std::string deflateBytes(const std::string& in, bool gzip) {
    z_stream s{};
    // A window size of 15 asks zlib for its own wrapper; adding 16, which gives 31, asks for a
    // gzip header and trailer instead.
    deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY);
    // One deflate call with Z_FINISH completes only if all the output fits, so the buffer takes
    // the worst case for this input. The extra 32 bytes leave room for the gzip wrapper, which is
    // longer than the zlib one.
    std::string out(compressBound(static_cast<uLong>(in.size())) + 32, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    // total_out is the real compressed length; without this cut, the zero padding would be encoded
    // as part of the data.
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// Writes the gids as one data element. The names "xml", "csv" and "base64" have their own
// branches; other names go into the compression attribute as they are, and the bytes are gzip for
// "gzip" and zlib otherwise.
std::string dataElement(const std::string& encoding, const std::vector<uint32_t>& gids) {
    if (encoding == "xml") {
        std::string out = "<data>";
        // Gid 0 is written as a tile without a gid attribute, so the reader has to take a missing
        // attribute as an empty cell.
        for (uint32_t g : gids) out += g == 0 ? "<tile/>" : "<tile gid=\"" + std::to_string(g) + "\"/>";
        return out + "</data>";
    }
    if (encoding == "csv") {
        std::string out = "<data encoding=\"csv\">\n";
        // Breaks the line after every third value, as rows of a map 3 wide, and puts no comma
        // after the last. For 1, 2, 0, 5, 6, 7 this gives "1,2,0," and then "5,6,7".
        for (size_t i = 0; i < gids.size(); ++i) out += std::to_string(gids[i]) + (i + 1 < gids.size() ? (i % 3 == 2 ? ",\n" : ",") : "\n");
        return out + "</data>";
    }
    const std::string raw = littleEndian(gids);
    // The line breaks and spaces around the text are deliberate: the reader must ignore them
    // before decoding.
    if (encoding == "base64") return "<data encoding=\"base64\">\n   " + engine::crypto::base64Encode(raw) + "\n  </data>";
    const bool gzip = encoding == "gzip";
    return "<data encoding=\"base64\" compression=\"" + encoding + "\">" +
           engine::crypto::base64Encode(deflateBytes(raw, gzip)) + "</data>";
}

// The extra tileset is placed between the two fixed ones, whose first gids are 1 and 5, so a first
// gid of 3 keeps the list ascending. A tile's gid is its tileset's first gid plus its id: id 2 of
// the second tileset is 5 + 2 = 7.
std::string mapXml(const std::string& layerData, const std::string& extraTileset = "") {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.0" orientation="orthogonal" width="3" height="2" tilewidth="120" tileheight="121">
 <properties><property name="theme" value="forest"/></properties>
 <tileset firstgid="1" name="cells" tilewidth="120" tileheight="120" spacing="2" margin="1">
  <image source="bg-game.png" width="512" height="256"/>
  <tile id="4"><properties><property name="level" value="-1"/><property name="effect" value="ice"/></properties></tile>
 </tileset>
)" + extraTileset + R"(
 <tileset firstgid="5" name="fruits" tilewidth="120" tileheight="120">
  <image source="fruits.png" width="360" height="120"/>
  <tile id="2"><properties><property name="kind" type="int" value="3"/><property name="scale" type="float" value="0.5"/></properties></tile>
 </tileset>
 <objectgroup name="level1">
  <object id="1" name="info_game" type="attr" x="12.5" y="-3">
   <properties>
    <property name="type" value="1,2,3."/>
    <property name="moves" type="int" value="25"/>
    <property name="note">two
lines</property>
   </properties>
  </object>
  <object id="2" name="totalscore"/>
 </objectgroup>
 <layer name="cells" width="3" height="2">
  )" + layerData + R"(
 </layer>
 <group name="nested">
  <layer name="effects" width="3" height="2" visible="0" opacity="0.5">
   <properties><property name="purpose" value="effects"/></properties>
   )" + dataElement("csv", {0, 0, 0, 0, 0, 1}) + R"(
  </layer>
  <objectgroup name="level2"><object id="3" name="task"/></objectgroup>
 </group>
</map>
)";
}

class TmxMapTest : public ::testing::Test {
protected:
    // The file system is a single shared object, so it is reset before a test as well as after it;
    // settings left by another test would otherwise decide where the names are looked up.
    void SetUp() override {
        engine::FileSystem::getInstance()->resetForTesting();
        engine::FileSystem::getInstance()->setResourceRoot(dir_.path());
        engine::FileSystem::getInstance()->setSearchPaths({""});
    }
    void TearDown() override { engine::FileSystem::getInstance()->resetForTesting(); }

    // The name serves twice: as the path written below the scratch folder and as the resource name
    // loaded from it. The returned pointer is null when the load fails.
    engine::RefPtr<TmxMap> loadText(const std::string& name, const std::string& xml) {
        dir_.write(name, xml);
        return engine::RefPtr<TmxMap>(TmxMap::load(name));
    }

    testsupport::ScratchFolder dir_;
    engine::testing::LogCapture capture_;
};

TEST_F(TmxMapTest, EveryEncodingGivesTheSameGidsWithRowZeroAtTheTop) {
    for (const char* encoding : {"xml", "csv", "base64", "zlib", "gzip"}) {
        SCOPED_TRACE(encoding);
        auto map = loadText("levels/map.tmx", mapXml(dataElement(encoding, kGids)));
        ASSERT_TRUE(map);
        // One layer stands directly in the map and one inside the nested group, so both must be in
        // the list.
        ASSERT_EQ(map->getLayers().size(), 2u);
        const engine::TmxLayer& layer = map->getLayers()[0];
        // The last gid was stored with the horizontal flip bit set. It comes back as plain 7, and
        // the bit is read separately through flagsAt.
        EXPECT_EQ(layer.getGids(), (std::vector<uint32_t>{1, 2, 0, 5, 6, 7}));
        EXPECT_EQ(layer.gidAt(0, 0), 1u);
        EXPECT_EQ(layer.gidAt(2, 0), 0u);
        // Column 0 of row 1 is index 0 + 1 x 3 = 3, which holds 5. Counting rows from the bottom
        // would give 1 here.
        EXPECT_EQ(layer.gidAt(0, 1), 5u);
        EXPECT_EQ(layer.gidAt(2, 1), 7u);
        EXPECT_EQ(layer.flagsAt(2, 1), engine::kTmxFlippedHorizontally);
        EXPECT_EQ(layer.flagsAt(0, 1), 0u);
        // Column 3 is outside a layer 3 wide and must read as 0. A plain index of 3 + 0 x 3 would
        // wrap into the next row and return 5.
        EXPECT_EQ(layer.gidAt(3, 0), 0u);
    }
}

TEST_F(TmxMapTest, MapTilesetsAndTilePropertiesAcrossTwoTilesets) {
    auto map = loadText("map.tmx", mapXml(dataElement("xml", kGids)));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getOrientation(), "orthogonal");
    EXPECT_EQ(map->getMapSize(), engine::Size(3, 2));
    EXPECT_EQ(map->getTileSize(), engine::Size(120, 121));
    EXPECT_EQ(map->getProperties().at("theme").asString(), "forest");

    // Bound as a non-const reference because a size is changed through it below; the second
    // getTilesets call shows that the map itself holds the change and not a copy.
    auto& tilesets = map->getTilesets();
    ASSERT_EQ(tilesets.size(), 2u);
    EXPECT_EQ(tilesets[0].getName(), "cells");
    EXPECT_EQ(tilesets[0].getFirstGid(), 1u);
    EXPECT_EQ(tilesets[0].getSpacing(), 2);
    EXPECT_EQ(tilesets[0].getMargin(), 1);
    EXPECT_EQ(tilesets[0].getImageSource(), "bg-game.png");
    EXPECT_EQ(tilesets[0].getImageSize(), engine::Size(512, 256));
    EXPECT_EQ(tilesets[1].getFirstGid(), 5u);
    tilesets[0].setImageSize(engine::Size(1080, 1920));
    EXPECT_EQ(map->getTilesets()[0].getImageSize(), engine::Size(1080, 1920));

    // Gid 5 is also the second tileset's first gid, but that tileset lists no properties for its
    // id 0, so the lookup has to reach the first one: 1 + 4 = 5.
    const engine::ValueMap* cell = map->getTileProperties(5);  // first tileset, id 4
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->at("level").asInt(), -1);
    EXPECT_EQ(cell->at("effect").asString(), "ice");
    const engine::ValueMap* fruit = map->getTileProperties(7);  // second tileset, id 2
    ASSERT_NE(fruit, nullptr);
    EXPECT_EQ(fruit->at("kind").asInt(), 3);
    EXPECT_FLOAT_EQ(fruit->at("scale").asFloat(), 0.5f);
    // A tile without properties gives null, not an empty map, so callers must test the pointer
    // before using it.
    EXPECT_EQ(map->getTileProperties(2), nullptr);
    // The flipped tile's stored gid finds its properties; so does the raw gid.
    EXPECT_EQ(map->getTileProperties(map->getLayers()[0].gidAt(2, 1)), fruit);
    // The flip bits are ignored in the lookup, so 7 with the vertical bit set leads to the very
    // same map as plain 7.
    EXPECT_EQ(map->getTileProperties(7 | engine::kTmxFlippedVertically), fruit);
}

TEST_F(TmxMapTest, ObjectGroupsAndLayersKeepDocumentOrderAndPropertiesWin) {
    auto map = loadText("map.tmx", mapXml(dataElement("csv", kGids)));
    ASSERT_TRUE(map);
    const auto& groups = map->getObjectGroups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].getName(), "level1");
    EXPECT_EQ(groups[1].getName(), "level2");
    ASSERT_EQ(groups[0].getObjects().size(), 2u);
    // An object's attributes and its properties share one map, in which a property replaces an
    // attribute of the same name.
    const engine::ValueMap& info = groups[0].getObjects()[0].asValueMap();
    EXPECT_EQ(info.at("name").asString(), "info_game");
    EXPECT_EQ(info.at("type").asString(), "1,2,3.");  // the property, not the attribute "attr"
    EXPECT_EQ(info.at("moves").asInt(), 25);
    // The attribute keeps its text, so the fraction and the sign survive, and conversion happens
    // when the value is asked for.
    EXPECT_EQ(info.at("x").asString(), "12.5");
    EXPECT_EQ(info.at("y").asInt(), -3);
    // This property has no value attribute; its value is the element's text, with the line break
    // kept.
    EXPECT_EQ(info.at("note").asString(), "two\nlines");
    const engine::ValueMap& score = groups[0].getObjects()[1].asValueMap();
    // A key that was not in the file is absent rather than empty. A default Value reads as 0,
    // which is what a caller gets if it substitutes one for the missing key.
    EXPECT_EQ(score.count("quantity"), 0u);
    EXPECT_EQ(engine::Value().asInt(), 0);

    const auto& layers = map->getLayers();
    EXPECT_EQ(layers[0].getName(), "cells");
    EXPECT_EQ(layers[1].getName(), "effects");
    EXPECT_FALSE(layers[1].isVisible());
    EXPECT_FLOAT_EQ(layers[1].getOpacity(), 0.5f);
    EXPECT_EQ(layers[1].getProperties().at("purpose").asString(), "effects");
    EXPECT_EQ(layers[1].getLayerSize(), engine::Size(3, 2));
}

TEST_F(TmxMapTest, ExternalTilesetIsReadNextToTheMap) {
    // The tileset file has no first gid of its own; the number comes from the element in the map
    // that refers to it.
    dir_.write("levels/extra.tsx", R"(<?xml version="1.0"?>
<tileset name="extra" tilewidth="60" tileheight="60">
 <image source="effect_map.png" width="240" height="60"/>
 <tile id="1"><properties><property name="effect" value="honey"/></properties></tile>
</tileset>)");
    // The source is only "extra.tsx" while the file lies in "levels", so it is found only if the
    // name is resolved against the map's folder.
    auto map = loadText("levels/map.tmx", mapXml(dataElement("xml", kGids), R"(<tileset firstgid="3" source="extra.tsx"/>)"));
    ASSERT_TRUE(map);
    ASSERT_EQ(map->getTilesets().size(), 3u);
    EXPECT_EQ(map->getTilesets()[1].getName(), "extra");
    EXPECT_EQ(map->getTilesets()[1].getFirstGid(), 3u);
    EXPECT_EQ(map->getTilesets()[1].getImageSize(), engine::Size(240, 60));
    // First gid 3 plus id 1 is gid 4.
    ASSERT_NE(map->getTileProperties(4), nullptr);
    EXPECT_EQ(map->getTileProperties(4)->at("effect").asString(), "honey");
}

TEST_F(TmxMapTest, BrokenMapsGiveNullAndALogLine) {
    const std::string sixTiles = littleEndian(kGids);
    struct Case {
        const char* label;
        std::string layerData;
    };
    // Each entry spoils one thing in a layer that needs six tiles, or 24 bytes. The partial tile
    // keeps 22 bytes, five whole gids and two bytes over; the oversized gzip holds valid data for
    // twelve tiles, 48 bytes; the trailing comma follows six good values.
    const Case cases[] = {
        {"too few tiles", dataElement("csv", {1, 2, 3})},
        {"too many tiles", dataElement("xml", {1, 2, 3, 4, 5, 6, 7})},
        {"base64 of a partial tile", "<data encoding=\"base64\">" + engine::crypto::base64Encode(sixTiles.substr(0, 22)) + "</data>"},
        {"not base64", "<data encoding=\"base64\">@@@@</data>"},
        {"zstd", "<data encoding=\"base64\" compression=\"zstd\">" + engine::crypto::base64Encode(sixTiles) + "</data>"},
        {"zlib that is not zlib", "<data encoding=\"base64\" compression=\"zlib\">" + engine::crypto::base64Encode(sixTiles) + "</data>"},
        {"gzip of too much", "<data encoding=\"base64\" compression=\"gzip\">" + engine::crypto::base64Encode(deflateBytes(sixTiles + sixTiles, true)) + "</data>"},
        {"CSV with letters", "<data encoding=\"csv\">1,2,x,4,5,6</data>"},
        {"CSV with a trailing comma", "<data encoding=\"csv\">1,2,3,4,5,6,</data>"},
        {"unknown encoding", "<data encoding=\"hex\">00</data>"},
        {"no data", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Cleared for each case, so exactly one line has to come from each failure and a second
        // message for the same fault would be noticed.
        capture_.clear();
        EXPECT_FALSE(loadText("bad.tmx", mapXml(c.layerData)));
        EXPECT_EQ(capture_.lines().size(), 1u);
    }

    // Four loads follow without clearing in between, which is why four lines are expected after
    // them.
    capture_.clear();
    EXPECT_FALSE(loadText("malformed.tmx", "<map><layer></map>"));
    EXPECT_FALSE(TmxMap::load("missing.tmx"));
    EXPECT_FALSE(loadText("huge.tmx", R"(<map><layer name="big" width="1001" height="1000"><data encoding="csv">1</data></layer></map>)"));
    // Each side is 2 to the power 32, so their product wraps to 0 in 64 bits and would then match
    // the empty data element. The size must be refused before such a product is relied on.
    EXPECT_FALSE(loadText("overflow.tmx", R"(<map><layer name="big" width="4294967296" height="4294967296"><data/></layer></map>)"));
    EXPECT_EQ(capture_.lines().size(), 4u);
    EXPECT_TRUE(capture_.contains("tile map not found: missing.tmx"));
}

}  // namespace

namespace {

// The generated demo level file: one object group and four 9 x 9 layers per level.
TEST(TmxDemoData, TheLevelFileParsesWhole) {
    const char* data = std::getenv("GAME_TEST_DATA");
    const std::string path = std::string(data ? data : "") + "/Resources_encrytion/infogame.tmx";
    // Tests the variable as well as the file, since the path was built with an empty prefix when
    // the variable is unset.
    if (data == nullptr || !std::ifstream(path)) GTEST_SKIP() << "no demo data at " << path;
    // There is no fixture here, so the test clears the shared file system itself, before the load
    // and again at the end.
    engine::FileSystem::getInstance()->resetForTesting();
    engine::RefPtr<TmxMap> map(TmxMap::load(path));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getObjectGroups().size(), 363u);
    // 363 groups with four layers each make 1452 layers, and the 9 x 9 cells of a layer make the
    // 81 gids checked below.
    ASSERT_EQ(map->getLayers().size(), 363u * 4);
    for (const engine::TmxLayer& layer : map->getLayers()) {
        EXPECT_EQ(layer.getGids().size(), 81u) << layer.getName();
    }
    EXPECT_GE(map->getTilesets().size(), 3u);
    engine::FileSystem::getInstance()->resetForTesting();
}

}  // namespace
