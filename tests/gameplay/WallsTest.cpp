// Walls along the board's edges: each wall and corner exists only where its picture does, and
// a corner takes the half of each wall beside it. The pictures here are a chosen few, served
// from a scratch resource root.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include "engine/fixtures/ImageWriter.h"
#include "engine/image/TextureCache.h"
#include "engine/io/FileSystem.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "support/ScratchFolder.h"
#include "support/gameplay/GameplayFixture.h"
#include "toolkit/WProgressTimer.h"
#include "toolkit/WSupport.h"

namespace {

// (picture, column, row, percentage, midpoint x, midpoint y); corners have percentage -1.
using Piece = std::tuple<std::string, int, int, int, float, float>;

std::string png() {
    return fixtures::encodeRgbaPng(4, 4, std::vector<uint8_t>(4 * 4 * 4, 255));
}

}  // namespace

class WallsTest : public GameplayFixture {
protected:
    // Only these pictures exist from now on.
    void servePictures(std::initializer_list<const char*> names) {
        for (const char* name : names) pictures.write(std::string("Resources_encrytion/") + name, png());
        engine::FileSystem* files = engine::FileSystem::getInstance();
        files->setResourceRoot(pictures.path());
        files->purgeCache();
        engine::TextureCache::getInstance()->removeAll();
        engine::SpriteFrameCache::getInstance()->removeAll();
        WSupport::clearTextureChecksForTesting();
    }
    std::set<Piece> wallsOf(GameScene* level) {
        std::set<Piece> out;
        auto cellOf = [level](engine::Vec2 p, int& c, int& r) {
            for (r = 0; r < level->rows(); ++r)
                for (c = 0; c < level->columns(); ++c)
                    if (level->positionOfCell(c, r) == p) return true;
            return false;
        };
        for (engine::Node* child : level->boardNode->getChildren()) {
            int c = -1, r = -1;
            if (auto* wall = dynamic_cast<WProgressTimer*>(child)) {
                auto* picture = dynamic_cast<WSprite*>(wall->getSprite());
                cellOf(wall->getPosition(), c, r);
                out.emplace(picture != nullptr ? picture->getimageNameNow() : "?", c, r,
                            static_cast<int>(std::lround(wall->getPercentage())), wall->getMidpoint().x,
                            wall->getMidpoint().y);
            } else if (auto* sprite = dynamic_cast<WSprite*>(child)) {
                if (sprite->getimageNameNow().rfind("ig_wall", 0) != 0) continue;
                cellOf(sprite->getPosition(), c, r);
                out.emplace(sprite->getimageNameNow(), c, r, -1, 0.0f, 0.0f);
            }
        }
        return out;
    }
    testsupport::ScratchFolder pictures{"walls"};
};

TEST_F(WallsTest, CornersShortenTheWallsBesideThemAndMissingPicturesLeaveThemWhole) {
    // An L: the top-right position has no cell.
    const leveldriver::TextGridLevel grid("1 _\n2 3\n");
    ASSERT_NE(grid.tileMap(), nullptr) << grid.error();  // reads the demo tilesets once
    servePictures({"ig_wall1_0.png", "ig_wall2_0.png", "ig_wall3_0.png", "ig_wall_angle1_0.png",
                   "ig_wall_angle_1_1.png"});
    GameScene* level = buildLevel(grid);
    ASSERT_NE(level, nullptr);
    const std::set<Piece> expected = {
        // The lone corner of the top-left cell takes the top half of its left wall and the
        // left half of its top wall.
        {"ig_wall1_0.png", 0, 0, 50, 0.5f, 0.0f},
        {"ig_wall2_0.png", 0, 0, 50, 1.0f, 0.5f},
        {"ig_wall_angle1_0.png", 0, 0, -1, 0.0f, 0.0f},
        // Seen from the empty position, its corner 1 keeps the bottom half of the left
        // neighbour's right wall.
        {"ig_wall3_0.png", 0, 0, 50, 0.5f, 0.0f},
        {"ig_wall_angle_1_1.png", 1, 0, -1, 0.0f, 0.0f},
        // No picture for corner 4 of the empty position: the wall below it stays whole.
        {"ig_wall2_0.png", 1, 1, 100, 0.5f, 0.5f},
        {"ig_wall3_0.png", 1, 1, 100, 0.5f, 0.5f},
        {"ig_wall1_0.png", 0, 1, 100, 0.5f, 0.5f},
    };
    EXPECT_EQ(wallsOf(level), expected);
    // Four entries per visible cell, empty where a side has no picture.
    const std::vector<WProgressTimer*> sides = level->cellAt(0, 1)->getListWall();
    ASSERT_EQ(sides.size(), 4u);
    EXPECT_NE(sides[0], nullptr);
    EXPECT_EQ(sides[1], nullptr);
    EXPECT_EQ(sides[2], nullptr);
    EXPECT_EQ(sides[3], nullptr);
}
