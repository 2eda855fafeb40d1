// Test builds only: rebuild every game-state singleton over the same settings store and
// writable folder, as a restart of the game would.
#pragma once

namespace state {

// Drops the game-state singletons and the per-level draws, and reopens the settings store.
// The next getInstance() of each builds it again from what is stored.
void restartStateForTests();

}  // namespace state
