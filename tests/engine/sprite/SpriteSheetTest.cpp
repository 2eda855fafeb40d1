/*
 * Loads sprite sheets from JSON files and checks what arrives in the shared frame cache. Each test
 * writes a sheet into a scratch folder beside one small picture, calls loadSpriteSheet, and
 * compares its result with the cache: the number of frames added, or -1 with nothing added. The
 * picture comes from the second argument or, when that is empty, from the sheet's own "meta"
 * entry, relative to the sheet. The last test feeds extreme nesting and size on a thread with a
 * small stack.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/fixtures/ImageWriter.h"
#include "engine/image/TextureCache.h"
#include "engine/io/FileSystem.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/sprite/SpriteSheet.h"
#include "support/engine/EngineFixture.h"
#include "support/engine/NestedJson.h"
#include "support/engine/SmallStackThread.h"
#include "tools/testsupport/ScratchFolder.h"

namespace engine {
namespace {

class SpriteSheetTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        FileSystem::getInstance()->resetForTesting();
        // Follows the reset, which would otherwise discard the scratch folder as search path.
        FileSystem::getInstance()->setSearchPaths({folder.path()});
        testsupport::PngLayout layout;
        layout.width = 32;
        layout.height = 32;
        // Four bytes per pixel, all 0xff: 32 x 32 x 4 = 4096 bytes. The 32 x 32 size is the limit
        // that frame rectangles are measured against.
        layout.rows.assign(32 * 32 * 4, 0xff);
        folder.write("ui/atlas.png", testsupport::encodePng(layout));
    }
    void TearDown() override {
        EngineFixture::TearDown();
        FileSystem::getInstance()->resetForTesting();
    }
    testsupport::ScratchFolder folder{"sheets"};
};

TEST_F(SpriteSheetTest, FramesWithTheirRectanglesAndThePictureBesideTheSheet) {
    folder.write("ui/atlas.json", R"({"frames": {
        "a": {"frame": {"x": 0, "y": 0, "w": 10, "h": 12}, "rotated": true, "sourceSize": {"w": 14, "h": 16}},
        "b": {"frame": {"x": 10, "y": 0, "w": 22, "h": 32}}}, "meta": {"image": "atlas.png"}})");
    // The result counts the frames added. No picture is passed, so "atlas.png" is found in the
    // sheet's folder as ui/atlas.png.
    EXPECT_EQ(loadSpriteSheet("ui/atlas.json", ""), 2);
    SpriteFrame* a = SpriteFrameCache::getInstance()->find("a");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isRotated());
    EXPECT_EQ(a->getOriginalSize(), Size(14, 16));
    EXPECT_EQ(SpriteFrameCache::getInstance()->find("b")->getRect(), Rect(10, 0, 22, 32));
}

TEST_F(SpriteSheetTest, DamagedSheetsAddNothing) {
    // In turn: text that breaks off, frames as an array instead of an object, a rectangle without
    // "h", a frame reaching x = 30 + 10 = 40 in a picture 32 wide, and "rotated" as a number
    // instead of a boolean.
    const char* sheets[] = {
        "{ \"frames\": ",
        R"({"frames": []})",
        R"({"frames": {"a": {"frame": {"x": 0, "y": 0, "w": 10}}}})",
        R"({"frames": {"ok": {"frame": {"x": 0, "y": 0, "w": 4, "h": 4}}, "a": {"frame": {"x": 30, "y": 0, "w": 10, "h": 4}}}})",
        R"({"frames": {"a": {"frame": {"x": 0, "y": 0, "w": 4, "h": 4}, "rotated": 1}}})",
    };
    for (const char* sheet : sheets) {
        folder.write("ui/bad.json", sheet);
        EXPECT_EQ(loadSpriteSheet("ui/bad.json", "ui/atlas.png"), -1) << sheet;
        // Loading is all or nothing: in the fourth sheet the frame "ok" is valid by itself, yet it
        // must not stay behind when "a" is refused.
        EXPECT_EQ(SpriteFrameCache::getInstance()->count(), 0u) << sheet;
    }
    EXPECT_EQ(loadSpriteSheet("ui/missing.json", "ui/atlas.png"), -1);
    folder.write("ui/nopic.json", R"({"frames": {}})");
    // With neither a picture argument nor a "meta" image there is nothing to cut frames from, so
    // even a sheet without frames fails.
    EXPECT_EQ(loadSpriteSheet("ui/nopic.json", ""), -1);
}

// A sheet of one frame "a" whose entry carries `extra` as one more member.
std::string sheetWith(const std::string& extra) {
    // The text is pasted in unchecked, so callers can also pass unclosed JSON to make a broken
    // sheet.
    return R"({"frames": {"a": {"frame": {"x": 0, "y": 0, "w": 4, "h": 4}, "extra": )" + extra + "}}}";
}

TEST_F(SpriteSheetTest, SheetsPastTheDepthOrSizeBoundAddNothingWithOneLineAndSpareTheStack) {
    using testsupport::insideArrays;
    // Far deeper than the bound, so a parser that recursed through all levels before checking
    // would exhaust the small stack.
    constexpr int kHuge = 100000;
    const std::string deepest = "nested deeper than " + std::to_string(kMaxSpriteSheetDepth) + " levels";
    const std::string larger = "larger than " + std::to_string(kMaxSpriteSheetBytes) + " bytes";
    struct Case {
        const char* label;
        std::string sheet;
        std::string reason;  // empty: the frame is added
    };
    // The root, "frames" and the entry take three levels.
    const Case cases[] = {
        {"a member nested to the bound", sheetWith(insideArrays(kMaxSpriteSheetDepth - 3, "0")), ""},
        {"a member one level deeper", sheetWith(insideArrays(kMaxSpriteSheetDepth - 2, "0")), deepest},
        {"arrays at the root", insideArrays(kHuge, ""), deepest},
        {"arrays inside a frame", sheetWith(insideArrays(kHuge, "0")), deepest},
        {"unclosed objects inside a frame", sheetWith(testsupport::repeated(R"({"a": )", kHuge)), deepest},
        {"a sheet larger than the bound", sheetWith("0") + std::string(kMaxSpriteSheetBytes, ' '), larger},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        folder.write("ui/deep.json", c.sheet);
        logs().clear();
        int added = 0;
        // The assertion covers the run on the small stack itself; added is written by the lambda
        // and read only after the call has returned.
        ASSERT_TRUE(testsupport::runOnSmallStack([&] { added = loadSpriteSheet("ui/deep.json", "ui/atlas.png"); }));
        if (c.reason.empty()) {
            EXPECT_EQ(added, 1);
            EXPECT_NE(SpriteFrameCache::getInstance()->find("a"), nullptr);
            // The cache is shared between cases, so the accepted frame is removed before the later
            // cases expect a count of 0.
            SpriteFrameCache::getInstance()->removeAll();
            continue;
        }
        EXPECT_EQ(added, -1);
        EXPECT_EQ(SpriteFrameCache::getInstance()->count(), 0u);
        ASSERT_EQ(logs().lines().size(), 1u);
        // Compares only the beginning of the line, so further detail may follow the reason.
        EXPECT_EQ(logs().lines()[0].rfind("sprite sheet ui/deep.json: " + c.reason, 0), 0u) << logs().lines()[0];
    }
}

}  // namespace
}  // namespace engine
