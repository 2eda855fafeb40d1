// The world map's authored layout: one path point per level and the decorations' places. The
// tables are written by tools/map-layout and committed as text (MapLayout.cpp); re-author them
// with that program rather than by hand.
#pragma once

#include <array>

#include "engine/math/Vec2.h"

namespace maplayout {

constexpr int kLevelCount = 363;
constexpr int kDecorationCount = 45;

// Where a decoration hangs: on the scroll view itself (sorted among the level nodes by its z),
// or on the decoration layer below (z 1) or above (z 9999) the nodes.
enum class DecorationParent { ScrollView, LowerLayer, UpperLayer };

struct Decoration {
    const char* name;       // skeleton "folder/file" (".json"/".atlas" pair), or a sprite's picture
    bool sprite;            // true: a picture, no animation
    DecorationParent parent;
    int z;
    engine::Vec2 position;  // map space
    const char* animation;  // null for sprites
    float timeScale;        // 1 when the entry names none
    float startDelay;       // seconds before the animation first starts (0: at once)
    bool loop;
    // Not looping: seconds after each end of the animation before it plays again.
    float repeatDelay;
};

// Level n's point (index n - 1), before big nodes are raised.
const std::array<engine::Vec2, kLevelCount>& levelPoints();
// The decorations in their fixed order.
const std::array<Decoration, kDecorationCount>& decorations();

}  // namespace maplayout
