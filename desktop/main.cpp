// Desktop stand-in for the Android host activity: boots the game library headless
// and steps it at a fixed 1/60 s, printing what the game does.
#include "desktop/HostOptions.h"

#include "engine/base/Log.h"

#include <cstdio>

int main(int argc, char** argv) {
    desktop::HostOptions options;
    std::string error;
    if (!desktop::parseHostOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), desktop::hostUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(desktop::hostUsage(), stdout);
        return 0;
    }
    engine::logTagged("desktop", "host: frame %dx%d, data %s, %s", options.width, options.height,
                      options.dataDir.c_str(), options.offline ? "offline" : "online");
    // The game is booted here once the application object exists.
    return 0;
}
