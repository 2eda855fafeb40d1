// The map's 45 decorations in their fixed order: the fixed entries as they stand, the cloud
// pairs (and the floats that go with them) at the pairs' places, and every other entry placed on
// the tile its folder names, clear of the level path, with the parent, z and animation of the
// fixed entries of its kind.
#pragma once

#include <string>
#include <vector>

#include "Geometry.h"

namespace maplayout_tool {

enum class Parent { ScrollView, LowerLayer, UpperLayer };

struct DecorationEntry {
    std::string name;  // skeleton "folder/file", or a picture
    bool sprite = false;
    Parent parent = Parent::ScrollView;
    int z = 0;
    Point position;
    std::string animation;  // empty for pictures
    double timeScale = 1;
    double startDelay = 0;    // seconds before the first start
    bool loop = true;
    double repeatDelay = 0;   // not looping: seconds after each end before it plays again
};

// The places the path must keep clear of: the fixed entries and the cloud pairs.
std::vector<Point> fixedDecorationPoints();

struct DecorationResult {
    bool ok = false;
    std::string error;
    std::vector<DecorationEntry> entries;
};

// `placed` holds the level nodes' placed centres (index level - 1).
DecorationResult authorDecorations(const std::vector<Point>& placed, double nodeGap);

// The tile a decoration's folder names ("img_map_bg_2_duck", "img_worldmap12"): 0 when none.
int folderTile(const std::string& name);

}  // namespace maplayout_tool
