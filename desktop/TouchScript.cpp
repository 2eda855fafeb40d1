#include "desktop/TouchScript.h"

#include <sstream>

namespace desktop {
namespace {

bool parsePhase(const std::string& word, ScriptedTouch::Phase& phase) {
    if (word == "began") phase = ScriptedTouch::Phase::Began;
    else if (word == "moved") phase = ScriptedTouch::Phase::Moved;
    else if (word == "ended") phase = ScriptedTouch::Phase::Ended;
    else if (word == "cancelled") phase = ScriptedTouch::Phase::Cancelled;
    else return false;
    return true;
}

}  // namespace

bool parseTouchScript(const std::string& text, std::vector<ScriptedTouch>& out, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    std::vector<ScriptedTouch> touches;
    while (std::getline(lines, line)) {
        ++number;
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream fields(line);
        ScriptedTouch touch;
        std::string phase, rest;
        std::istringstream probe(line);
        double time = 0;
        std::string word;
        probe >> time >> word;
        bool ok = false;
        if (word == "back") {
            touch.phase = ScriptedTouch::Phase::Back;
            ok = static_cast<bool>(fields >> touch.time >> phase) && !(fields >> rest);
        } else if (word == "accel") {
            touch.phase = ScriptedTouch::Phase::Acceleration;
            ok = static_cast<bool>(fields >> touch.time >> phase >> touch.x >> touch.y >> touch.z) && !(fields >> rest);
        } else {
            ok = static_cast<bool>(fields >> touch.time >> phase >> touch.id >> touch.x >> touch.y) && !(fields >> rest) &&
                 parsePhase(phase, touch.phase);
        }
        if (!ok || touch.time < 0) {
            error = "touch script line " + std::to_string(number) + ": expected '<seconds> <began|moved|ended|cancelled> <id> <x> <y>'";
            return false;
        }
        if (!touches.empty() && touch.time < touches.back().time) {
            error = "touch script line " + std::to_string(number) + ": time goes backwards";
            return false;
        }
        touches.push_back(touch);
    }
    out = std::move(touches);
    return true;
}

}  // namespace desktop
