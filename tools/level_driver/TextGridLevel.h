// A level written as a text grid, one line per row and one token per cell, turned into a small
// tile map with the demo data's tilesets (first gids 1, 3, 39, 71 and their tile properties) and
// handed to the level scene through a level source. The notation is the board dump's:
//   "_" no cell; "." a cell without a fruit; "<kind>[/<level>]" a fruit;
//   suffixes: "d" dirt, "c<id>" a cover by id (several stack bottom first),
//   "h1"/"h2" a cover on the cell with hit points, "u" an overlay under the fruits,
//   "t" a water tap, "s" a spreading cover, "m" a dirt-spreading overlay, "i"/"e" a hole
//   entrance/exit, "r>" "rv" "r<" "r^" a river by its flow, "o<id>" a map effect by picture id,
//   "@<id>" the cell's picture id; raw gids "K<gid>" cells, "O<gid>" map effects, "F<gid>"
//   fruits, "C<gid>" covers; "!" (held) and "q<n>" (quantity) are read and ignored, as the
//   layers cannot say them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "state/StructInformationGamePlay.h"

namespace engine {
class TmxMap;
}

namespace leveldriver {

class TextGridLevel {
public:
    // `grid`: rows separated by newlines, tokens by spaces; blank lines are skipped.
    explicit TextGridLevel(const std::string& grid);

    // The tile map's size when larger than the grid (the extra tiles are empty).
    TextGridLevel& mapSize(int columns, int rows);
    // The level number whose layers these are (earlier levels get empty layers).
    TextGridLevel& levelNumber(int number);
    // A tile property set over the demo's (a later value of a name wins).
    TextGridLevel& tileProperty(int gid, const std::string& name, const std::string& value);
    TextGridLevel& record(const StructInformationGamePlay& record);
    // Leaves out the four layers of the level (a damaged level file).
    TextGridLevel& withoutLayers();

    const StructInformationGamePlay& getRecord() const { return record_; }
    int getLevelNumber() const { return levelNumber_; }
    // The map text; empty with `error()` set when the grid or the demo tilesets are unreadable.
    std::string tmxText() const;
    // The parsed map, or null with `error()` set.
    engine::TmxMap* tileMap() const;
    // Installs a level source answering this record and map for every level.
    bool install() const;
    const std::string& error() const { return error_; }

    // A record with the usual defaults of a playable test level: total score 100, 30 moves,
    // spawn codes 1 to 5 without limits, no tasks, no guide.
    static StructInformationGamePlay defaultRecord();

private:
    struct Cell {
        int cell = 0;
        int effect = 0;
        int fruit = 0;
        int cover = 0;
    };
    bool parse() const;
    int coverGidFor(const std::vector<int>& ids) const;
    int overlayGidForHitPoints(int hitPoints) const;

    std::vector<std::vector<std::string>> tokens_;
    int mapColumns_ = 0;
    int mapRows_ = 0;
    int levelNumber_ = 1;
    bool withoutLayers_ = false;
    StructInformationGamePlay record_;
    std::map<int, std::map<std::string, std::string>> overrides_;
    mutable std::map<int, std::map<std::string, std::string>> generated_;
    mutable std::vector<std::vector<Cell>> cells_;
    mutable std::string error_;
};

}  // namespace leveldriver
