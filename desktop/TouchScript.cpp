/*
 * Reads a script line by line into a list of timed events. The second word of a line picks its
 * form, and that form must use up the whole line. Times may repeat but not fall, and a bad line
 * ends the parse with its number. Events gather in a local list that replaces the caller's only on
 * success.
 */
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

// Up to five double-quoted texts (no escapes); false on anything else.
bool parseQuotedTexts(std::istringstream& fields, std::string (&texts)[5]) {
    int n = 0;
    char c;
    while (fields >> c) {
        // A sixth text is refused here before it could be written past the array. Reading a char
        // skips spaces, so gaps between texts do not matter, while getline keeps the spaces inside
        // a text.
        if (c != '"' || n >= 5) return false;
        std::string text;
        if (!std::getline(fields, text, '"')) return false;
        texts[n++] = text;
    }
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
        // The carriage return counts as blank, so an empty line of a file with Windows line ends
        // is skipped too.
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream fields(line);
        ScriptedTouch touch;
        std::string phase, rest;
        // A second stream looks ahead at the word, so fields still stands at the start of the line
        // for the full read. If the time is no number, word stays empty, the last branch is taken
        // and its own read of the time fails.
        std::istringstream probe(line);
        double time = 0;
        std::string word;
        probe >> time >> word;
        bool ok = false;
        if (word == "back") {
            touch.phase = ScriptedTouch::Phase::Back;
            // The failed read of rest proves that nothing is left on the line: "2 back now" is
            // refused.
            ok = static_cast<bool>(fields >> touch.time >> phase) && !(fields >> rest);
        } else if (word == "accel") {
            touch.phase = ScriptedTouch::Phase::Acceleration;
            ok = static_cast<bool>(fields >> touch.time >> phase >> touch.x >> touch.y >> touch.z) && !(fields >> rest);
        } else if (word == "tap") {
            touch.phase = ScriptedTouch::Phase::Tap;
            ok = static_cast<bool>(fields >> touch.time >> phase >> touch.x >> touch.y) && !(fields >> rest);
        } else if (word == "tap-image") {
            touch.phase = ScriptedTouch::Phase::TapImage;
            ok = static_cast<bool>(fields >> touch.time >> phase >> touch.image) && !(fields >> rest);
        } else if (word == "background" || word == "foreground") {
            touch.phase = word == "background" ? ScriptedTouch::Phase::Background : ScriptedTouch::Phase::Foreground;
            ok = static_cast<bool>(fields >> touch.time >> phase) && !(fields >> rest);
        } else if (word == "setup") {
            touch.phase = ScriptedTouch::Phase::Setup;
            ok = static_cast<bool>(fields >> touch.time >> phase >> touch.image) && !(fields >> rest) &&
                 touch.image == "road";
        } else if (word == "play-level") {
            touch.phase = ScriptedTouch::Phase::PlayLevel;
            ok = static_cast<bool>(fields >> touch.time >> phase) && !(fields >> rest);
        } else if (word == "callback") {
            touch.phase = ScriptedTouch::Phase::Callback;
            ok = static_cast<bool>(fields >> touch.time >> phase >> touch.code) && parseQuotedTexts(fields, touch.texts);
        } else {
            ok = static_cast<bool>(fields >> touch.time >> phase >> touch.id >> touch.x >> touch.y) && !(fields >> rest) &&
                 parsePhase(phase, touch.phase);
        }
        if (!ok || touch.time < 0) {
            error = "touch script line " + std::to_string(number) + ": expected '<seconds> <began|moved|ended|cancelled> <id> <x> <y>'";
            return false;
        }
        // Equal times pass, so several events can share one moment and keep their file order.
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
