// The game's entry hook, alone in its file so that a test program defining its own entry still
// links against the game.
#include "engine/app/NativeEntry.h"
#include "engine/base/Log.h"
#include "scenes/GameApplication.h"

namespace engine {

void nativeEntry() {
    engine::logTagged("main", "native entry: creating the game application");
    // The engine keeps it as its application for the whole process.
    static GameApplication* application = new GameApplication();
    (void)application;
}

}  // namespace engine
