// The whole road headless, run once in a process of its own (the launch runs once per process).
#pragma once

// The tour's budget of script time, as `./run` gives it.
constexpr double kTourSeconds = 112.0;

// Plays the tour and prints its figures; the desktop host's exit code.
int runRoadOnce();
