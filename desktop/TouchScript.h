// Timed touches for the desktop host, read from a text file.
//
// One touch event a line: "<seconds> <began|moved|ended|cancelled> <id> <x> <y>", with x and y
// in view pixels (origin top left, like the host's). Device events: "<seconds> back" (the back
// key pressed and released) and "<seconds> accel <x> <y> <z>" (one accelerometer reading in g).
// Blank lines and lines starting with '#' are skipped. Events must be in time order.
#pragma once

#include <string>
#include <vector>

namespace desktop {

struct ScriptedTouch {
    enum class Phase { Began, Moved, Ended, Cancelled, Back, Acceleration };
    double time = 0;
    Phase phase = Phase::Began;
    int id = 0;
    float x = 0;
    float y = 0;
    float z = 0;  // acceleration only (x and y then hold the other two axes)
};

// Parses a script; on failure returns false and names the line in `error`.
bool parseTouchScript(const std::string& text, std::vector<ScriptedTouch>& out, std::string& error);

}  // namespace desktop
