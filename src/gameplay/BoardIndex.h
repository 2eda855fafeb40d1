// Board positions travel as points of floats (column, row) holding whole numbers; this turns
// one coordinate back into a grid index.
#pragma once

inline int boardIndex(float coordinate) { return static_cast<int>(coordinate); }
