/*
 * Turns the command line into a HostOptions in one pass from left to right, then checks the
 * combinations. Whole numbers go through parseInt, which refuses text that is not wholly a number
 * in range. The combination checks wait until the loop is done, so the order of the options does
 * not matter. The first error stops the parsing with a message, and options read before it have
 * already been written to the result. An option given twice keeps its last value.
 */
#include "desktop/HostOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace desktop {
namespace {

// strtol reports overflow through errno and does not clear it itself, hence the reset. An end
// equal to the start means no digits were read, and a leftover character refuses "12ab". On
// failure out keeps its value.
bool parseInt(const char* text, long min, long max, long& out) {
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < min || value > max) return false;
    out = value;
    return true;
}

}  // namespace

const char* hostUsage() {
    return "usage: fruitmatch-desktop [--frames N] [--seconds S] [--script FILE] [--seed N]\n"
           "                          [--size WxH] [--offline] [--real-time] [--data DIR] [--writable DIR]\n"
           "                          [--logged-in ID] [--until TEXT]\n"
           "                          [--level N | --levels A-B | --play N] [--autoplay] [--plays K] [--print-board]\n";
}

bool parseHostOptions(int argc, char** argv, HostOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Steps i past the value it hands out, so the loop does not read that value as an option.
        // The next argument is taken whatever it looks like: "--script --offline" makes
        // "--offline" the script's name.
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        long n = 0;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a later bad option still makes the call fail.
            options.help = true;
        } else if (arg == "--offline") {
            options.offline = true;
        } else if (arg == "--real-time") {
            options.realTime = true;
        } else if (arg == "--frames") {
            if (!value(v)) return false;
            if (!parseInt(v, 0, 100000000, n)) { error = "--frames: not a frame count: " + std::string(v); return false; }
            options.frames = static_cast<int>(n);
        } else if (arg == "--seconds") {
            if (!value(v)) return false;
            char* end = nullptr;
            options.seconds = std::strtod(v, &end);
            if (end == v || *end != '\0' || options.seconds < 0) { error = "--seconds: not a duration: " + std::string(v); return false; }
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            if (!parseInt(v, 0, 4294967295L, n)) { error = "--seed: not a 32-bit number: " + std::string(v); return false; }
            options.seed = static_cast<uint32_t>(n);
        } else if (arg == "--size") {
            if (!value(v)) return false;
            const char* x = std::strchr(v, 'x');
            long w = 0, h = 0;
            // "1080x1920" splits at the first x into "1080" and "1920". In "1080x1920x2" the
            // second part is "1920x2", which parseInt refuses. Both sides are parsed before either
            // field is written.
            if (x == nullptr || !parseInt(std::string(v, x).c_str(), 1, 16384, w) || !parseInt(x + 1, 1, 16384, h)) {
                error = "--size: expected WxH, got " + std::string(v);
                return false;
            }
            options.width = static_cast<int>(w);
            options.height = static_cast<int>(h);
        } else if (arg == "--script") {
            if (!value(v)) return false;
            options.script = v;
        } else if (arg == "--level") {
            if (!value(v)) return false;
            // The lower bound of 1 leaves 0 free to mean that no level was given, which the checks
            // after the loop rely on.
            if (!parseInt(v, 1, 100000, n)) { error = "--level: not a level number: " + std::string(v); return false; }
            options.level = static_cast<int>(n);
        } else if (arg == "--levels") {
            if (!value(v)) return false;
            const char* dash = std::strchr(v, '-');
            long from = 0, to = 0;
            // "3-7" gives 3 and 7, and "5-5" is a range of one level. "-3-7" fails because the
            // text before the first dash is empty.
            if (dash == nullptr || !parseInt(std::string(v, dash).c_str(), 1, 100000, from) ||
                !parseInt(dash + 1, 1, 100000, to) || to < from) {
                error = "--levels: expected A-B with 1 <= A <= B, got " + std::string(v);
                return false;
            }
            options.levelsFrom = static_cast<int>(from);
            options.levelsTo = static_cast<int>(to);
        } else if (arg == "--play") {
            if (!value(v)) return false;
            if (!parseInt(v, 1, 100000, n)) { error = "--play: not a level number: " + std::string(v); return false; }
            options.play = static_cast<int>(n);
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--plays") {
            if (!value(v)) return false;
            if (!parseInt(v, 1, 1000000, n)) { error = "--plays: not a play count: " + std::string(v); return false; }
            options.plays = static_cast<int>(n);
            // plays is 1 by default, so its value can't tell "--plays 1" from no option; this flag
            // can.
            options.playsGiven = true;
        } else if (arg == "--print-board") {
            options.printBoard = true;
        } else if (arg == "--data") {
            if (!value(v)) return false;
            options.dataDir = v;
        } else if (arg == "--logged-in") {
            if (!value(v)) return false;
            options.loggedInId = v;
            if (options.loggedInId.empty()) { error = "--logged-in: empty id"; return false; }
        } else if (arg == "--until") {
            if (!value(v)) return false;
            options.until = v;
        } else if (arg == "--writable") {
            if (!value(v)) return false;
            options.writableDir = v;
        } else {
            error = "unknown option: " + arg;
            return false;
        }
    }
    if (options.level > 0 && options.levelsFrom > 0) {
        error = "--level and --levels exclude each other";
        return false;
    }
    if (options.play > 0 && options.playsLevels()) {
        error = "--play excludes --level and --levels";
        return false;
    }
    if (options.playsGiven && !options.playsLevels()) {
        error = "--plays needs --level or --levels";
        return false;
    }
    if (options.autoplay && !options.playsLevels() && options.play == 0) {
        error = "--autoplay needs --level, --levels or --play";
        return false;
    }
    // A single --level may run without --autoplay; a range may not.
    if (options.levelsFrom > 0 && !options.autoplay) {
        error = "--levels needs --autoplay";
        return false;
    }
    return true;
}

}  // namespace desktop
