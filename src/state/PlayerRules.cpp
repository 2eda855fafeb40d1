/*
 * Stateless arithmetic and text conversion for stored values. The two change functions take a
 * tripled value with an amount in true units, scale the amount themselves and write the result
 * only when they return true. The friend list functions mirror each other, and parseInt reads
 * numbers without throwing.
 */
#include "state/PlayerRules.h"

#include "toolkit/WSupport.h"

#include <climits>
#include <cmath>

namespace rules {

int64_t bound(int64_t value, int64_t lo, int64_t hi) {
    return value < lo ? lo : (value > hi ? hi : value);
}

bool changeBalance(int64_t balance3, int64_t amount, int64_t max3, int& result3) {
    const int64_t next = balance3 + amount * 3;
    // From 100 beans, held as 300, an amount of -100 gives 0 and passes, while -101 gives -3 and
    // is refused.
    if (amount < 1 && next < 0) return false;
    result3 = static_cast<int>(bound(next, 0, max3));
    return true;
}

bool changeItem(int64_t count3, int64_t amount, int& result3) {
    // Compared in true units: a count held as 6 allows taking 2 but not 3.
    if (amount < 0 && count3 / 3 < -amount) return false;
    result3 = static_cast<int>(bound(count3 + amount * 3, 0, kMaxItem3));
    return true;
}

int starReward(int oldStars, int newStars) {
    static const int total[4] = {0, 100, 150, 250};
    if (oldStars < 0 || oldStars > 3 || newStars < 0 || newStars > 3 || newStars <= oldStars) return 0;
    // The table holds totals per star count, so going from 1 to 3 stars pays 250 - 100 = 150, and
    // improving in steps pays the same sum as doing it at once.
    return total[newStars] - total[oldStars];
}

int64_t dayNumber(double milliseconds) {
    if (!std::isfinite(milliseconds)) return 0;
    // Floor instead of truncation, so one millisecond before the epoch belongs to day -1 and not
    // to day 0.
    const double days = std::floor(milliseconds / 86400000.0);
    // Limits the value before the cast, since converting a double outside the int64_t range is
    // undefined.
    if (days > 9.0e15) return INT64_C(9000000000000000);
    if (days < -9.0e15) return -INT64_C(9000000000000000);
    return static_cast<int64_t>(days);
}

std::string encodeFriendList(const std::vector<StructFriendFacebook>& friends) {
    std::string text;
    for (auto it = friends.rbegin(); it != friends.rend(); ++it) {
        text += it->id + "," + it->target + "|";
    }
    return text;
}

std::vector<StructFriendFacebook> decodeFriendList(const std::string& text) {
    const std::vector<std::string> elements = WSupport::split(text, '|');
    std::vector<StructFriendFacebook> friends;
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (it->empty()) continue;
        const std::vector<std::string> parts = WSupport::split(*it, ',');
        // An element without a comma has no target and is left out of the list.
        if (parts.size() < 2) continue;
        StructFriendFacebook f;
        f.id = parts[0];
        f.target = parts[1];
        friends.push_back(f);
    }
    return friends;
}

int parseInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Stops well before 64 bits could overflow on a long run of digits. The value is already
        // far outside the int range, so the clamp gives the same result as reading on.
        if (value > INT64_C(1) << 40) break;
    }
    if (negative) value = -value;
    return static_cast<int>(bound(value, INT_MIN, INT_MAX));
}

}  // namespace rules
