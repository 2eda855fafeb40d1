/*
 * Converts to a 64-bit value first, so that "3000000000" is still exact when compared with INT_MAX
 * and comes back as 2147483647.
 */
#include "state/HostNumber.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

int parseLeadingInt(const std::string& text, bool* hadDigits) {
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(start, &end, 10);
    // An end pointer still at the start tells a text without digits from a real "0".
    const bool digits = end != start;
    if (hadDigits) *hadDigits = digits;
    if (!digits) return 0;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    return static_cast<int>(value);
}
