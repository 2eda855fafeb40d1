// Points and the few measures the authoring works with, in map points (x from the map's left
// edge, y from the bottom of the lowest tile), in double precision.
#pragma once

#include <cmath>

namespace maplayout_tool {

struct Point {
    double x = 0;
    double y = 0;
};

inline double distance(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The map the layout is authored for: 18 stacked tiles of 1080 x 1920.
constexpr double kMapWidth = 1080;
constexpr double kTileHeight = 1920;
constexpr int kTileCount = 18;
constexpr int kLevelCount = 363;

// Every 30th level has the big frame and is drawn 20 points above its table point.
inline bool isBig(int level) { return level % 30 == 0; }
constexpr double kBigRaise = 20;

}  // namespace maplayout_tool
