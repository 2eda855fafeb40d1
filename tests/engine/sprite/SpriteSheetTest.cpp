#include <gtest/gtest.h>

#include "engine/fixtures/ImageWriter.h"
#include "engine/image/TextureCache.h"
#include "engine/io/FileSystem.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/sprite/SpriteSheet.h"
#include "tools/testsupport/ScratchFolder.h"
#include "support/engine/EngineFixture.h"

namespace engine {
namespace {

class SpriteSheetTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        FileSystem::getInstance()->resetForTesting();
        FileSystem::getInstance()->setSearchPaths({folder.path()});
        testsupport::PngLayout layout;
        layout.width = 32;
        layout.height = 32;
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
    EXPECT_EQ(loadSpriteSheet("ui/atlas.json", ""), 2);
    SpriteFrame* a = SpriteFrameCache::getInstance()->find("a");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isRotated());
    EXPECT_EQ(a->getOriginalSize(), Size(14, 16));
    EXPECT_EQ(SpriteFrameCache::getInstance()->find("b")->getRect(), Rect(10, 0, 22, 32));
}

TEST_F(SpriteSheetTest, DamagedSheetsAddNothing) {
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
        EXPECT_EQ(SpriteFrameCache::getInstance()->count(), 0u) << sheet;
    }
    EXPECT_EQ(loadSpriteSheet("ui/missing.json", "ui/atlas.png"), -1);
    folder.write("ui/nopic.json", R"({"frames": {}})");
    EXPECT_EQ(loadSpriteSheet("ui/nopic.json", ""), -1);
}

}  // namespace
}  // namespace engine
