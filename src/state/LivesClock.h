// Lives and their refill clock: five at most, one back every 15 minutes. The stored moment is
// the one at which all five are full, so the count survives restarts without a running timer.
#pragma once

namespace lives {

constexpr int kMaxLives = 5;
constexpr double kRefillMilliseconds = 900000.0;

struct Reading {
    int lives = kMaxLives;
    // Time until the next life comes back; 0 when all lives are there.
    double untilNextLife = 0.0;
};

// The lives at `now` for a full-lives moment `fullAt`. Computed in closed form, so a far-future
// moment (a damaged store, a clock set back) answers at once.
Reading read(double fullAt, double now);

}  // namespace lives
