// Level design of the demo level files: the tile properties, the boards and the rules of each
// level, and the two TMX files written from them.
#pragma once

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace demo {

constexpr int kMapSize = 9;     // tiles per side of every level map
constexpr int kTileSize = 130;  // pixels per tile: the board's cell size
constexpr int kLevelCount = 363;
constexpr int kTutorialCount = 18;

// First gids of the four tilesets, in file order.
constexpr int kCellsFirstGid = 1;
constexpr int kFruitsFirstGid = 3;
constexpr int kOverlayFirstGid = 39;
constexpr int kCoverFirstGid = 71;
constexpr int kOverlayTiles = 32;
constexpr int kCoverTiles = 125;
constexpr int kDirtCover = 125;

// Properties of a map-effect (overlay) tile or a cover tile.
struct TileProps {
    bool defined = false;
    int type = 0;
    int level = -1;
    int rotation = 0;
    int directionX = 0, directionY = 0;
    bool river = false;
    std::string effect;  // covers only: a list of cover ids, or ""
};

// Overlay ids by role (gid = id + 38).
namespace overlay {
constexpr int Decoration = 1, Cover1 = 2, Cover2 = 3, Cover2Hit = 4, Spread = 5, DirtSpread = 6, Tap = 7,
              HoleIn = 8, HoleOut = 9, RiverStraight = 10, RiverBend = 14, RiverEnd = 18, RiverLast = 21;
}
// Cover ids by role (gid = id + 70).
namespace cover {
constexpr int Plain = 1, Water = 2, Double = 3, Growing = 4, DirtByType = 5, ListDouble = 6, ListMixed = 7;
}

const std::array<TileProps, kOverlayTiles + 1>& overlayProps();  // index = overlay id
const std::array<TileProps, kCoverTiles + 1>& coverProps();      // index = cover id

struct Task {
    int typeTask = 0;  // 0 fruits, 1 covers, 3 bees
    int type = 0;      // fruit code, overlay id, or 1
    int quantity = 0;
};

struct Level {
    int number = 0;
    int cols = 0, rows = 0;
    // Indexed [row][column]; 0 = empty tile.
    int cell[kMapSize][kMapSize] = {};     // cell picture id 1 or 2
    int overlay[kMapSize][kMapSize] = {};  // overlay id
    int fruit[kMapSize][kMapSize] = {};    // fruit code
    int cover[kMapSize][kMapSize] = {};    // cover id
    int animal = 0;
    int moves = 0;
    int newUnlock = 0;   // 0 = written empty
    int background = 0;  // 0 = written empty
    std::string focus1 = ".", focus2 = ".", swap1 = ".", swap2 = ".";
    std::vector<int> spawn, unlock, limit, drop;
    std::vector<Task> tasks;
    int scores[3] = {0, 0, 0};
    bool emptyNamedObject = false;
};

struct LevelSet {
    std::vector<Level> levels;     // 363
    std::vector<Level> tutorials;  // 18
    std::vector<int> fixedLevels;  // numbers the manifest keeps as written
};

LevelSet designLevels(const std::filesystem::path& manifest);

// True when the cell holds something that keeps a fruit off it (an overlay with hit points).
bool cellHeld(const Level& level, int col, int row);
bool cellVisible(const Level& level, int col, int row);
// Fruit kind of a code.
inline int kindOf(int code) { return (code - 1) % 9 + 1; }
inline int fruitLevelOf(int code) { return (code - 1) / 9 + 1; }
// A run of three or more fruits of one kind in a row or a column.
bool hasMatch(const Level& level);
// The first swap, in row-major order (right neighbour, then the one below), that makes a run.
bool firstValidSwap(const Level& level, int& c1, int& r1, int& c2, int& r2);

enum class LayerEncoding { Base64Zlib, Csv };
// The level file for a set of levels.
std::string writeTmx(const std::vector<Level>& levels, LayerEncoding encoding,
                     std::string (*base64)(const std::string&));

// "data1.txt": one line of scripted refill digits per level.
std::string writeDigits(const std::vector<Level>& levels);

}  // namespace demo
