// Authors the level path: the given points stay where they are and each stretch between two of
// them becomes a winding path of rows that sweep across the map and turn at its sides, chosen by
// a small search as the candidate that keeps every spacing rule with the widest margin.
#pragma once

#include <string>
#include <vector>

#include "Geometry.h"

namespace maplayout_tool {

// A level whose table point is fixed.
struct Anchor {
    int level = 0;
    Point point;  // table point (before a big node's raise)
};

// What the path keeps. Distances are between placed centres (big nodes raised).
struct PathRules {
    double xMin = 113.762, xMax = 969.602;   // table x
    double yMin = 293.144, yMax = 34179.6;   // table y
    double stepMin = 150, stepMax = 300;     // consecutive levels
    double frameGap = 140, bigFrameGap = 160;  // any two levels, the second when one is big
    double obstacleGap = 100;                // fixed decorations
    int rowStepsMax = 6;                     // a row sweeps across in a few levels
    // Extra room the search asks of every rule, so that rounding the table to three decimals
    // (and reading it as float) cannot break one.
    double margin = 8;
};

struct PathResult {
    bool ok = false;
    std::string error;
    std::vector<Point> placed;  // index level - 1, big nodes raised
};

// `anchors` in level order, including levels 1 and kLevelCount.
PathResult authorPath(const std::vector<Anchor>& anchors, const std::vector<Point>& obstacles,
                      const PathRules& rules);

inline Point placedPoint(int level, const Point& table) {
    return {table.x, table.y + (isBig(level) ? kBigRaise : 0)};
}
inline Point tablePoint(int level, const Point& placed) {
    return {placed.x, placed.y - (isBig(level) ? kBigRaise : 0)};
}

}  // namespace maplayout_tool
