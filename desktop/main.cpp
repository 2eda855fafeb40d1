// Desktop stand-in for the Android host activity: boots the game library headless
// and steps it at a fixed 1/60 s, printing what the game does.
#include "desktop/DesktopHost.h"
#include "desktop/HostOptions.h"
#include "desktop/TouchScript.h"

#include "engine/base/Log.h"
#include "engine/io/FileSystem.h"

#include <cstdio>
#include <fstream>
#include <sstream>

// Options and script are both checked before the host is built, so bad input ends with exit code 2
// and nothing booted. Asking for help ends with 0.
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
    std::vector<desktop::ScriptedTouch> touches;
    if (!options.script.empty()) {
        std::ifstream in(options.script);
        std::stringstream text;
        text << in.rdbuf();
        // Reading through rdbuf leaves the state of in alone, so a file that could not be opened
        // is what makes it false. An empty file just gives no touches.
        if (!in || !desktop::parseTouchScript(text.str(), touches, error)) {
            std::fprintf(stderr, "%s\n", in ? error.c_str() : ("cannot read " + options.script).c_str());
            return 2;
        }
    }
    engine::logTagged("desktop", "host: frame %dx%d, data %s, %s", options.width, options.height,
                      options.dataDir.empty() ? "(working folder)" : options.dataDir.c_str(),
                      options.offline ? "offline" : "online");
    // The touches are moved from and must not be read here afterwards.
    desktop::DesktopHost host(options, std::move(touches));
    return host.run();
}
