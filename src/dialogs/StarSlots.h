// The three star slots of the level-information and result boxes: earned stars drop in one after
// the other, each followed by a flash that returns itself to the pool.
#pragma once

#include <array>

class WSprite;

namespace engine {
class Node;
}

using StarSlotArray = std::array<WSprite*, 3>;

// The slots "img_map_mission_star_1.png" on `parent`: left and right tilted, the middle higher.
StarSlotArray addStarSlots(engine::Node* parent, float centreX, float sideY, float middleY);
// Empties every slot, then fills the first `stars`; with `animate` star i fades and shrinks in
// after delay + 0.2 i, its flash 0.3 s later, and with `sound` "snd_star.mp3" plays 0.14 s after
// it starts.
void showStarSlots(const StarSlotArray& slots, float delay, int stars, bool animate, bool sound);
