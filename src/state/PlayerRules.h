// The arithmetic of the player's stored values: balances and counts are held times 3 in memory
// and bounded; every change is computed in 64 bits so that no amount can wrap around.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/StructFriendFacebook.h"

namespace rules {

// Upper bounds in memory (true value x 3).
constexpr int64_t kMaxBean3 = 999999 * 3;
constexpr int64_t kMaxGold3 = 9999 * 3;
constexpr int64_t kMaxItem3 = 999 * 3;
constexpr int kLastLevel = 363;
constexpr int kStarLevels = 364;

// bound(x) in [lo, hi].
int64_t bound(int64_t value, int64_t lo, int64_t hi);

// A balance change of `amount` (true units) on `balance3`. A negative change that would go
// below 0 is refused (false, `result3` untouched); otherwise the result is clamped to
// 0..max3.
bool changeBalance(int64_t balance3, int64_t amount, int64_t max3, int& result3);

// An item count change: a negative amount larger than the count is refused; the result is
// capped at 999 (x 3).
bool changeItem(int64_t count3, int64_t amount, int& result3);

// The bean reward of raising a level from `oldStars` to `newStars` (both 0..3).
int starReward(int oldStars, int newStars);

// Whole days since the epoch of a moment in milliseconds.
int64_t dayNumber(double milliseconds);

// "VL_LIST_MY_FRIEND": "id,level|" per friend, written from the last friend to the first and
// read back from the last element to the first, so a list keeps its order through the store.
std::string encodeFriendList(const std::vector<StructFriendFacebook>& friends);
std::vector<StructFriendFacebook> decodeFriendList(const std::string& text);

// Stored-level star text: character i of '0'..'3' gives level i + 1 that many stars.
template <typename SetStar>
void forEachStarDigit(const std::string& digits, SetStar&& setStar) {
    for (size_t i = 0; i < digits.size(); ++i) {
        const char c = digits[i];
        if (c >= '0' && c <= '3') setStar(static_cast<int>(i) + 1, c - '0');
    }
}

// Decimal int at the start of `text` (optional sign), 0 when there is none, clamped to int.
int parseInt(const std::string& text);

}  // namespace rules
