// The level's draws from the game's shared random engine: uniform integers with inclusive
// bounds, and the axis a fired special sweeps when nothing gave it one.
#pragma once

#include "engine/base/Random.h"
#include "engine/math/Vec2.h"

inline int boardRandom(int low, int high) {
    return engine::Random::shared().uniformInt(low, high);
}

// (1, 0) or (0, 1) with even odds.
inline engine::Vec2 randomAxis() {
    return boardRandom(0, 1) == 1 ? engine::Vec2(1.0f, 0.0f) : engine::Vec2(0.0f, 1.0f);
}
