/*
 * Runs the game's entry hook once, guarded by an atomic flag.
 */
#include "engine/app/NativeEntry.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<bool> entered{false};
}

bool runNativeEntryOnce() {
    // The flag is set before the hook runs, so a nested or concurrent call returns false even
    // while the hook is still working.
    if (entered.exchange(true)) return false;
    nativeEntry();
    return true;
}

bool nativeEntryHasRun() { return entered.load(); }

}  // namespace engine
