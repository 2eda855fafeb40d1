// The rules of one level as read from a level file; copied by value.
#pragma once

#include <array>
#include <vector>

#include "state/TaskGame.h"

// A board cell named by a hint list (column, row as written in the level file).
struct LevelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const LevelPoint& o) const { return x == o.x && y == o.y; }
};

struct StructInformationGamePlay {
    // Only a default-constructed record is a default; every record read from a file clears it.
    bool isDefault = true;
    int totalScore = 0;
    std::vector<TaskGame> tasks;
    int animal = 0;
    int newUnlock = 0;
    int background = 0;
    int focusCount = 2;
    std::array<std::vector<LevelPoint>, 2> focus;
    std::array<std::vector<LevelPoint>, 2> swap;
    std::vector<int> type;
    std::vector<int> unlock;
    std::vector<int> limit;   // at least as long as `type`
    std::vector<int> drop;
    int moves = 0;
};
