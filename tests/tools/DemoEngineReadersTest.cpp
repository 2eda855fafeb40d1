// The demo files read once by the engine's own readers, from the plain and from the packed tree:
// the tile-map reader, the bitmap-font reader and the texture cache.
#include <gtest/gtest.h>

#include "DemoDataFiles.h"
#include "DemoResourceRoot.h"
#include "engine/image/TextureCache.h"
#include "engine/label/BitmapFont.h"
#include "engine/tilemap/TmxMap.h"

using namespace testsupport;

namespace {

struct SizeCase {
    const char* name;
    int width, height;
};
using SizeCaseList = std::vector<SizeCase>;

// The packed tree is a sibling of the data root, not a folder inside it.
std::vector<std::filesystem::path> trees() { return {dataRoot(), dataRoot().parent_path() / "demo-packed"}; }

// An object without a name yields an empty string, so it fails a name comparison instead of
// throwing.
std::string objectName(const engine::Value& object) {
    const auto& m = object.asValueMap();
    auto it = m.find("name");
    return it == m.end() ? "" : it->second.asString();
}

// The name is resolved through the ResourceRoot that the caller holds. A failed ASSERT leaves only
// this helper, so the calling test goes on with its next file.
void expectLevelMap(const char* file, size_t levels) {
    engine::TmxMap* map = engine::TmxMap::load(file);
    ASSERT_NE(map, nullptr) << file;
    EXPECT_EQ(map->getObjectGroups().size(), levels) << file;
    // A level is one object group plus four tile layers, so 363 levels need 1452 layers.
    EXPECT_EQ(map->getLayers().size(), 4 * levels) << file;
    EXPECT_EQ(map->getTileSize().width, 130) << file;
    ASSERT_EQ(map->getTilesets().size(), 4u) << file;
    // Each first gid is the previous one plus that tileset's tile count: 1 + 2 = 3, 3 + 36 = 39,
    // 39 + 32 = 71.
    const unsigned firstGids[] = {1, 3, 39, 71};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(map->getTilesets()[i].getFirstGid(), firstGids[i]) << file;
    // Overlay id 3 is a cover with two hit points; cover gid 76 lists two covers of id 3; gid 195 is dirt.
    ASSERT_NE(map->getTileProperties(41), nullptr);
    // Gids are global, so the tileset's first gid has to be subtracted to find the tile: 41 - 39 =
    // 2, the third tile of the third tileset. In the same way 195 - 71 = 124 is the last of the
    // 125 tiles in the fourth.
    EXPECT_EQ(map->getTileProperties(41)->at("type").asInt(), 0);
    EXPECT_EQ(map->getTileProperties(41)->at("level").asInt(), 2);
    ASSERT_NE(map->getTileProperties(76), nullptr);
    EXPECT_EQ(map->getTileProperties(76)->at("effect").asString(), "3,3.");
    ASSERT_NE(map->getTileProperties(195), nullptr);
    EXPECT_EQ(map->getTileProperties(195)->at("type").asInt(), 3);
    ASSERT_NE(map->getTileProperties(48), nullptr);  // a river piece
    EXPECT_EQ(map->getTileProperties(48)->at("type").asInt(), 5);
    // Only the presence of the direction is tested here, not its value.
    EXPECT_EQ(map->getTileProperties(48)->count("directionX"), 1u);
    for (size_t k = 0; k < levels; ++k) {
        const auto& objects = map->getObjectGroups()[k].getObjects();
        // Six is the smallest complete level: the total score, the game info, three score marks
        // and one task. Stopping here also protects the two indexed reads that follow.
        ASSERT_GE(objects.size(), 6u) << file << " level " << k + 1;
        EXPECT_EQ(objectName(objects[0]), "totalscore");
        EXPECT_EQ(objectName(objects[1]), "info_game");
        for (const auto& o : objects)
            if (objectName(o) == "task") {
                EXPECT_GT(o.asValueMap().at("quantity").asInt(), 0);
            }
        // Every used cell lies inside the 9 x 9 layer, and every level has cells.
        const auto& cells = map->getLayers()[4 * k];
        // Layers of the levels follow one another in fours, so 4 * k is the first layer of level k
        // + 1: for level 3, k is 2 and the index is 8.
        EXPECT_EQ(cells.getColumns(), 9);
        int used = 0;
        // Gid 0 marks an empty cell in a tile map, and each comparison adds 1 for a cell that
        // holds a tile.
        for (uint32_t g : cells.getGids()) used += g != 0;
        EXPECT_GE(used, 20) << file << " level " << k + 1;
    }
}

TEST(DemoEngineReaders, TileMapReaderReadsBothLevelFilesFromBothTrees) {
    for (const auto& tree : trees()) {
        // The root is a named local so that it lasts through both loads and ends before the next
        // tree's root is made.
        ResourceRoot layer(tree);
        SCOPED_TRACE(tree.string());
        expectLevelMap("infogame.tmx", 363);
        expectLevelMap("tutorial_game.tmx", 18);
    }
}

TEST(DemoEngineReaders, BitmapFontsLoadWithEveryPrintableGlyph) {
    for (const auto& tree : trees()) {
        ResourceRoot layer(tree);
        // Fonts are cached by the engine, so without this a font kept from earlier could hide that
        // the current tree's file was not read.
        engine::BitmapFont::purgeCache();
        for (const char* name : {"font_1.fnt", "font_2.fnt", "font_3.fnt", "font_4.fnt", "font_quantity.fnt",
                                 "font_moves.fnt", "font_level_number.fnt", "font_costnumber.fnt"}) {
            const auto font = engine::BitmapFont::load(name);
            ASSERT_NE(font, nullptr) << tree << " " << name;
            // Codes 32 to 126 are the 95 printable ASCII characters, space included.
            for (char32_t c = 32; c <= 126; ++c) EXPECT_TRUE(font->hasGlyph(c)) << name << " " << static_cast<int>(c);
            ASSERT_EQ(font->getPages().size(), 1u);
            // Glyph rectangles are given in pixels of the page, so the picture has to have the
            // exact size the font file declares, or the glyphs would be cut from the wrong places.
            engine::Texture2D* page = engine::TextureCache::getInstance()->load(font->getPages().at(0));
            ASSERT_NE(page, nullptr) << name;
            EXPECT_EQ(page->getPixelsWide(), font->getScaleW()) << name;
            EXPECT_EQ(page->getPixelsHigh(), font->getScaleH()) << name;
        }
        engine::BitmapFont::purgeCache();
        // Page textures are dropped along with the fonts, which makes the second pass load its
        // pictures from the packed tree.
        engine::TextureCache::getInstance()->removeAll();
    }
}

TEST(DemoEngineReaders, TexturesLoadFromPacksAtTheirSizes) {
    // Only the packed tree is used here, so each picture has to come through the pack reading
    // before it is decoded.
    ResourceRoot layer(dataRoot().parent_path() / "demo-packed");
    const SizeCaseList cases = {{"bg-game.png", 260, 130}, {"ig_hand_guide.png", 143, 166},
                                {"img_game_bg_4/img_game_bg_4.png", 1080, 2220}, {"img_worldmap12/img_worldmap12lamp1.png", 100, 200},
                                {"ske/animal_dog.png", 300, 300}};
    for (const auto& c : cases) {
        engine::Texture2D* t = engine::TextureCache::getInstance()->load(c.name);
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->getPixelsWide(), c.width) << c.name;
        EXPECT_EQ(t->getPixelsHigh(), c.height) << c.name;
    }
    // Leaves no texture of this tree behind for a test that runs later in the same process.
    engine::TextureCache::getInstance()->removeAll();
}

}  // namespace
