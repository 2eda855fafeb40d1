/*
 * Converts between numbers, lists and display text without shared state. Parsing never fails
 * outright: unreadable input becomes 0 and oversized input is clamped, and
 * convertStringtoVectorInt inherits that for each piece it gets from split. The money texts work
 * on an absolute value and put the minus sign back at the end.
 */
#include "toolkit/WSupport.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>

std::string WSupport::convertIntToString(int n) {
    return std::to_string(n);
}

int WSupport::convertStringToInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    bool any = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        any = true;
        if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (text[i] - '0');
        ++i;
    }
    // Separates text with no digits, such as "abc" or a lone "-", from a number. Trailing text
    // does no harm: "12abc" has already given 12.
    if (!any) return 0;
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::string WSupport::convertMoneyAndAddDot(long long n) {
    const bool negative = n < 0;
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back('.');
        out.push_back(digits[i]);
    }
    // The sign joins after grouping, so it never counts as a digit: -123456 gives "-123.456".
    return negative ? "-" + out : out;
}

std::string WSupport::convertMoneyAndAddText(long long n) {
    if (n < 0) {
        const unsigned long long magnitude = 0ULL - static_cast<unsigned long long>(n);
        if (magnitude > static_cast<unsigned long long>(LLONG_MAX)) return std::to_string(n);
        return "-" + convertMoneyAndAddText(static_cast<long long>(magnitude));
    }
    long long value = n;
    long long remainder = 0;
    int divisions = 0;
    while (value > 9999) {
        remainder = value % 1000;
        value /= 1000;
        ++divisions;
    }
    // 9999 needs no division and 10000 becomes "10K". 10000000000000 would need a fourth division,
    // for which the suffix table has no entry, so it is written in full.
    if (divisions == 0 || divisions > 3) return std::to_string(n);
    std::string out = std::to_string(value);
    if (remainder >= 10) {
        char three[8];
        std::snprintf(three, sizeof three, "%03lld", remainder);
        out += ".";
        out.append(three, 2);
    }
    static const char* const kSuffix[] = {"", "K", "M", "B"};
    return out + kSuffix[divisions];
}

std::string WSupport::convertIntToTime(int seconds) {
    if (seconds <= 0) return "00:00";
    char text[32];
    // Hours are not split off: 3725 seconds gives "62:05".
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

std::vector<int> WSupport::convertStringtoVectorInt(const std::string& text) {
    std::vector<int> out;
    // Empty and unreadable pieces still take a place, so positions are kept: "1,,x,4" gives 1, 0,
    // 0, 4.
    for (const std::string& piece : split(text, ',')) out.push_back(convertStringToInt(piece));
    return out;
}

std::string WSupport::convertVectorIntToString(const std::vector<int>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out.push_back(',');
        out += std::to_string(values[i]);
    }
    return out;
}

std::string WSupport::addSpaceInStdString(const std::string& text, int n) {
    if (n <= 0) return text;
    std::string out;
    int run = 0;
    for (std::size_t i = 0; i < text.size();) {
        // The lead byte tells how many bytes the character has, so a space never lands inside one.
        // A stray continuation byte counts as a character of length 1.
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        if (lead >= 0xF0) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = 3;
        } else if (lead >= 0xC0) {
            length = 2;
        }
        length = std::min(length, text.size() - i);
        // An existing space restarts the count. With n = 3, "abc defgh" becomes "abc def gh".
        if (text[i] == ' ') {
            run = 0;
        } else {
            if (run == n) {
                out.push_back(' ');
                run = 0;
            }
            ++run;
        }
        out.append(text, i, length);
        i += length;
    }
    return out;
}

bool WSupport::isSpecialCharacterInString(const std::string& text, bool allowSpace, const std::string& allowed) {
    for (char raw : text) {
        // The cast to unsigned char is required because tolower is undefined for negative values
        // other than EOF. Bytes of accented or other non-ASCII letters count as special unless
        // `allowed` holds them.
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(raw)));
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) continue;
        if (allowSpace && c == ' ') continue;
        if (allowed.find(c) != std::string::npos) continue;
        return true;
    }
    return false;
}

bool WSupport::equalVec2(engine::Vec2 a, engine::Vec2 b) {
    // 3.2 and 3.9 count as equal, 3.9 and 4.0 do not.
    return static_cast<int>(a.x) == static_cast<int>(b.x) && static_cast<int>(a.y) == static_cast<int>(b.y);
}
