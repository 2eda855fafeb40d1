// Small value types of the level scene's board rules: runs through a position, board copies
// for the move search and the hint it finds.
#pragma once

#include <vector>

#include "engine/math/Vec2.h"

class FruitSprite;

// The runs through one pivot: entry 0 the horizontal run, entry 1 the vertical run, each a
// list of board positions (column, row); a run shorter than three positions is empty.
using RunList = std::vector<std::vector<engine::Vec2>>;

// One list per column of one (kind, level) pair per row; (0, 0) where there is no fruit.
using BoardCopy = std::vector<std::vector<engine::Vec2>>;

// The move the hint would show: the fruit to move, its cell, the cell it moves to and the run
// it makes there. `found` is false when the board has no move.
struct HintMove {
    bool found = false;
    FruitSprite* fruit = nullptr;
    engine::Vec2 from;
    engine::Vec2 to;
    std::vector<engine::Vec2> run;
};
