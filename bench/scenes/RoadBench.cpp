// The whole road headless: the desktop tour (the road's set-up, boot, login, the map, two levels
// played by the level driver, the boxes) through the desktop host and the shared start-up
// routine, as `./run` plays it. Reported in frames, wall-clock seconds and the ratio of the
// frames' game time to the wall-clock time (target: at least 20 times faster than real time).
#include "RoadBench.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/DesktopHost.h"
#include "desktop/TouchScript.h"
#include "engine/base/Log.h"

int runRoadOnce() {
    engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
    std::ifstream in(ROAD_TOUR_SCRIPT);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<desktop::ScriptedTouch> lines;
    std::string error;
    if (!in || !desktop::parseTouchScript(text.str(), lines, error)) {
        std::fprintf(stderr, "the tour does not read: %s\n", in ? error.c_str() : ROAD_TOUR_SCRIPT);
        return 1;
    }
    const std::string writable =
        (std::filesystem::temp_directory_path() / ("bench_road_" + std::to_string(::getpid()))).string() + "/";
    std::filesystem::remove_all(writable);
    std::filesystem::create_directories(writable);

    desktop::HostOptions options;
    options.dataDir = GAME_DEMO_DIR;
    options.writableDir = writable;
    options.seconds = kTourSeconds;
    int exitCode = 0;
    int frames = 0;
    double wall = 0;
    {
        desktop::DesktopHost host(options, std::move(lines));
        const auto start = std::chrono::steady_clock::now();
        exitCode = host.run();
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames = host.framesRun();
    }
    std::filesystem::remove_all(writable);
    const double gameSeconds = frames / 60.0;
    std::printf("whole road (the tour): %d frames, %.1f s of game time in %.2f s of wall-clock time, %.1fx real time "
                "(target: at least 20x); the host ended with %d\n",
                frames, gameSeconds, wall, wall > 0 ? gameSeconds / wall : 0.0, exitCode);
    return exitCode;
}
