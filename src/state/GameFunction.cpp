/*
 * Parses the per-level digit lists, turns durations into clock texts and counts UTF-8 characters.
 * The digit lists are static and keyed by level, but a single position index serves all of them,
 * so resetRandom has to run before a level's list is read from its start. The time and text
 * routines keep no state.
 */
#include "state/GameFunction.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/base/Log.h"

unsigned int GameFunction::_indexRandom = 0;
std::map<int, std::vector<int>> GameFunction::_lstRandomContent;

std::map<int, std::vector<int>> GameFunction::parseRandomDigits(const std::string& text) {
    std::map<int, std::vector<int>> lists;
    int line = 1;
    // List 1 exists even for an empty text. The pointer stays valid while later lines are added,
    // because inserting into a std::map does not move its elements.
    std::vector<int>* current = &lists[line];
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            current = &lists[++line];
        } else if (c >= '0') {
            // Characters below '0', such as spaces, commas and carriage returns, are skipped. The
            // text "1, 2\n3" gives list 1 = {1, 2} and list 2 = {3}; a closing line break adds an
            // empty last list.
            current->push_back(static_cast<int>(c) - '0');
        }
    }
    return lists;
}

void GameFunction::resetRandom() { _indexRandom = 0; }

void GameFunction::setRandom(const int& key, const std::vector<int>& digits) {
    _lstRandomContent[key] = digits;
}

void GameFunction::saveRandom() {}

namespace {

// Whole milliseconds of a duration; damaged values (NaN, beyond 64 bits) count as nothing.
int64_t wholeMilliseconds(double ms) {
    // NaN and infinities become 0, while finite values that are too large are clamped. Converting
    // a double outside the 64-bit range is undefined, and 9.2e18 lies just below that limit of
    // about 9.22e18.
    if (!std::isfinite(ms)) return 0;
    if (ms >= 9.2e18) return INT64_C(9200000000000000000);
    if (ms <= -9.2e18) return -INT64_C(9200000000000000000);
    return static_cast<int64_t>(ms);
}

std::string twoDigits(int64_t v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(v));
    return buffer;
}

}  // namespace

// Each unit is cut down, never rounded. 90061000 ms gives 1 day, 1 hour, 1 minute and 1 second, so
// "1d 01:01:01" or "1d 01h:01m:01s". A rest of 999 ms already reads "00:00:00", which isTimeZero
// accepts.
std::string GameFunction::convertIntToTime(const double& milliseconds, const bool& withUnits) {
    const int64_t n = wholeMilliseconds(milliseconds);
    const int64_t seconds = n / 1000 % 60;
    const int64_t minutes = n / 60000 % 60;
    const int64_t hours = n / 3600000 % 24;
    const int64_t days = n / 86400000 % 365;
    std::string text;
    if (days >= 1) text += std::to_string(days) + "d ";
    text += twoDigits(hours);
    text += withUnits ? "h:" : ":";
    text += twoDigits(minutes);
    text += withUnits ? "m:" : ":";
    text += twoDigits(seconds);
    if (withUnits) text += "s";
    return text;
}

bool GameFunction::isTimeZero(const std::string& text) {
    return text == "00:00:00" || text == "00h:00m:00s";
}

int GameFunction::utf8_strlen(const std::string& text) {
    int count = 0;
    size_t i = 0;
    const size_t size = text.size();
    while (i < size) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t length;
        if (c < 0x80) {
            length = 1;
        } else if (c >= 0xC0 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
        } else if (c >= 0xF0 && c <= 0xF7) {
            length = 4;
        } else {
            // One bad lead byte makes the whole result 0, not the count so far. The bytes
            // following a lead are stepped over without a check: 61 C3 A9 is one step of 1 and one
            // of 2, so 2 characters.
            return 0;
        }
        ++count;
        // A truncated last sequence still counts as one character; never step past the end.
        i += (size - i < length) ? size - i : length;
    }
    return count;
}
