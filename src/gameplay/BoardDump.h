// A text picture of the board in the notation of the tests' text grids: one line per row, one
// token per position (kind, level, quantity, dirt, covers, flags), so whole boards compare as
// text and a failing check shows the board.
#pragma once

#include <string>

class GameScene;
class CellSprite;
class FruitSprite;

// The token of one board position.
std::string dumpCell(const CellSprite* cell, const FruitSprite* fruit);
// "<columns>x<rows>" then one line per row.
std::string dumpBoard(const GameScene& scene);
