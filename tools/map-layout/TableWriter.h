// Writes the map's layout tables as the C++ source behind src/scenes/MapLayout.h.
#pragma once

#include <string>
#include <vector>

#include "DecorationAuthor.h"
#include "Geometry.h"

namespace maplayout_tool {

// `tablePoints` index level - 1 (before big nodes' raise).
std::string layoutSource(const std::vector<Point>& tablePoints, const std::vector<DecorationEntry>& decorations);

}  // namespace maplayout_tool
