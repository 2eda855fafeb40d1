// The two heads-up layers placed on the running scene as the root node places them (top bar at
// z 49, notification layer at z 50), over a probe where the screen would be (z 1) that counts
// the taps reaching it, with the game state, the fake server and the host stand-in behind them.
#pragma once

#include <string>

#include "engine/math/Vec2.h"
#include "support/dialogs/DialogFixture.h"

namespace engine {
class Node;
class OneByOneTouchListener;
}  // namespace engine
class NotificationLayer;
class TopLayer;

class HeadsUpFixture : public DialogFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds both layers over the current visible size (again after removeLayers()).
    void makeLayers();
    void removeLayers();
    // A tap at a point where no layer has anything to take it but the dims.
    void tapScreen();
    // Frames of 1/60 s until `seconds` of frame time have passed.
    static void frames(double seconds) { wait(seconds); }

    TopLayer* top = nullptr;
    NotificationLayer* notes = nullptr;
    engine::Node* probe = nullptr;
    int probeTaps = 0;

};
