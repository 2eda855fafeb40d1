// The sound and music switches the pause and settings boxes share: two buttons, each with a
// label standing 15 points left of it, showing and flipping the stored volumes.
#pragma once

#include "engine/math/Vec2.h"

namespace engine {
class Node;
}
class WButtonSprite;
class WLabel;

class VolumeSwitches {
public:
    static constexpr int kMusic = 1;
    static constexpr int kSound = 2;
    static constexpr float kLabelGap = 15.0f;

    // Both buttons (press effect 2) with their labels on `parent`.
    void build(engine::Node* parent, const engine::Vec2& soundPosition, const engine::Vec2& musicPosition);
    // The picture and label of one switch from its stored volume; other values change nothing.
    void updateState(WButtonSprite* button, const int& which);
    void refresh();

    WButtonSprite* soundButton = nullptr;
    WButtonSprite* musicButton = nullptr;
    WLabel* soundLabel = nullptr;
    WLabel* musicLabel = nullptr;

private:
    // A volume of exactly 1.0 goes to 0.0, anything else to 1.0.
    static float flipped(float volume);
    static void placeLabel(WLabel* label, const WButtonSprite* button);
    void toggle(int which);
};
