// The game's entry hook: defined by the game (it logs under "main" and creates its application
// object), run once per process by the load hook on a device or by host::launch() on the desktop.
#pragma once

namespace engine {

void nativeEntry();

// Runs nativeEntry() the first time it is called in this process; later calls do nothing.
// Returns true when this call ran it.
bool runNativeEntryOnce();
bool nativeEntryHasRun();

}  // namespace engine
