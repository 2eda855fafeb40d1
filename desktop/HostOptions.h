// Command-line options of the desktop host.
#pragma once

#include <cstdint>
#include <string>

namespace desktop {

struct HostOptions {
    int frames = 600;          // frames to run (--frames), unless --seconds is given
    double seconds = 0;        // frame time to run (--seconds)
    std::string script;        // timed touches (--script FILE)
    uint32_t seed = 5489;      // shared random engine seed (--seed)
    int width = 1080;          // frame size (--size WxH)
    int height = 1920;
    bool offline = false;      // no fake server, host reports no network
    bool realTime = false;     // pace frames on the wall clock (--real-time)
    std::string dataDir;       // resource root holding "Resources_encrytion/" (--data)
    std::string writableDir;   // the writable folder (--writable)
    std::string loggedInId;    // the player's social id stored before the launch (--logged-in ID)
    std::string until;         // stop with 0 at the first event line holding this text (--until)
    bool help = false;
    // Level play through the level driver (--level N or --levels A-B).
    int level = 0;             // --level N
    int levelsFrom = 0;        // --levels A-B
    int levelsTo = 0;
    bool autoplay = false;     // the driver makes the moves (--autoplay)
    int plays = 1;             // seeds S to S + K - 1 per level (--plays K)
    bool playsGiven = false;
    bool printBoard = false;   // the board after each settled move (--print-board)
    // Enters level N from the map as a player does (--play N): home's play, the level's node,
    // the information box's play button.
    int play = 0;

    // Level play through the level driver alone, without the launch.
    bool playsLevels() const { return level > 0 || levelsFrom > 0; }
};

// Parses argv; on failure returns false and sets `error`.
bool parseHostOptions(int argc, char** argv, HostOptions& options, std::string& error);
const char* hostUsage();

}  // namespace desktop
