// Timed touches for the desktop host, read from a text file.
//
// One touch event a line: "<seconds> <began|moved|ended|cancelled> <id> <x> <y>", with x and y
// in view pixels (origin top left, like the host's). Device events: "<seconds> back" (the back
// key pressed and released) and "<seconds> accel <x> <y> <z>" (one accelerometer reading in g).
// Game-level steps: "<seconds> tap <x> <y>" (a tap at a point in design points),
// "<seconds> tap-image <name>" (a tap on the first sprite in view showing that image),
// "<seconds> background", "<seconds> foreground" and
// "<seconds> callback <code> "<s1>" ... "<s5>"" (one host callback; missing texts are empty),
// "<seconds> setup road" (the whole road's answers and records, before the launch when at 0 s)
// and "<seconds> play-level" (the level driver's play loop plays the level on screen to its end;
// the script's clock stands still meanwhile, so later lines count from the end of the play).
// Blank lines and lines starting with '#' are skipped. Events must be in time order.
#pragma once

#include <string>
#include <vector>

namespace desktop {

struct ScriptedTouch {
    enum class Phase { Began, Moved, Ended, Cancelled, Back, Acceleration, Tap, TapImage, Background, Foreground, Callback, Setup,
                       PlayLevel };
    double time = 0;
    Phase phase = Phase::Began;
    int id = 0;
    float x = 0;
    float y = 0;
    float z = 0;  // acceleration only (x and y then hold the other two axes)
    std::string image;      // tap-image; the set-up's name
    int code = 0;           // callback
    std::string texts[5];   // callback
};

// Parses a script; on failure returns false and names the line in `error`.
bool parseTouchScript(const std::string& text, std::vector<ScriptedTouch>& out, std::string& error);

}  // namespace desktop
