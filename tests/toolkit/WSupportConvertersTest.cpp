// The support routines' converters between numbers, money, times, lists and text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/WSupport.h"

namespace {

TEST(WSupportConverters, MoneyTexts) {
    // Dots are counted from the right and a minus sign is no digit: -45000 becomes "-45.000", and
    // 100000 gets no dot in front.
    const std::pair<long long, const char*> dots[] = {
        {0, "0"}, {999, "999"}, {1000, "1.000"}, {1234567, "1.234.567"}, {-45000, "-45.000"}, {100000, "100.000"}};
    for (const auto& [n, text] : dots) EXPECT_EQ(WSupport::convertMoneyAndAddDot(n), text) << n;

    // Decimals are cut, not rounded: 999999 gives "999.99K". Two are shown unless both are zero,
    // so 12005 is "12K" and 12500 keeps its zero. Short forms start at 10000, and a unit is kept
    // well past a thousand: 1234567 is still "1234.56K". The largest row is written out in plain
    // digits again, and a negative amount is shortened like a positive one.
    const std::pair<long long, const char*> texts[] = {
        {9999, "9999"},        {10000, "10K"},          {12050, "12.05K"},        {12500, "12.50K"},
        {12005, "12K"},        {12010, "12.01K"},       {999999, "999.99K"},     {1234567, "1234.56K"},
        {12345678, "12.34M"},  {9999999999LL, "9999.99M"}, {12345678901LL, "12.34B"}, {12000000000000LL, "12000000000000"},
        {0, "0"},              {-12050, "-12.05K"},
    };
    for (const auto& [n, text] : texts) EXPECT_EQ(WSupport::convertMoneyAndAddText(n), text) << n;
}

TEST(WSupportConverters, NumbersTimesAndLists) {
    // Leading blanks and a sign are accepted, and reading stops at the first character that is no
    // digit, so "12.9" gives 12. Without digits the result is 0, and a number too large ends at
    // the highest int.
    const std::pair<const char*, int> ints[] = {{"42", 42},  {"  -7x", -7}, {"+3", 3},   {"abc", 0},
                                                {"", 0},     {"12.9", 12},  {"99999999999", 2147483647}};
    for (const auto& [text, n] : ints) EXPECT_EQ(WSupport::convertStringToInt(text), n) << text;
    EXPECT_EQ(WSupport::convertIntToString(-15), "-15");

    // Minutes and seconds only: 6000 s is "100:00" and never rolls over into hours. Negative times
    // count as zero.
    const std::pair<int, const char*> times[] = {{0, "00:00"}, {-5, "00:00"}, {59, "00:59"}, {61, "01:01"},
                                                 {6000, "100:00"}};
    for (const auto& [s, text] : times) EXPECT_EQ(WSupport::convertIntToTime(s), text) << s;

    EXPECT_EQ(WSupport::convertStringtoVectorInt("1,22,-3"), (std::vector<int>{1, 22, -3}));
    // An empty piece and one that is no number both become 0, but the comma at the end adds no
    // further item: three values, not four.
    EXPECT_EQ(WSupport::convertStringtoVectorInt("5,,x,"), (std::vector<int>{5, 0, 0}));
    EXPECT_TRUE(WSupport::convertStringtoVectorInt("").empty());
    EXPECT_EQ(WSupport::convertVectorIntToString({4, 0, -1}), "4,0,-1");
    EXPECT_EQ(WSupport::convertVectorIntToString({}), "");
}

TEST(WSupportConverters, SpacingSpecialCharactersAndPoints) {
    // Groups are counted in characters, not bytes: the two-byte letter counts as one, so "h" and
    // that letter fill a group of 2. A space already there starts a new group, no space is added
    // at the end, and a group size of 0 or less leaves the text alone.
    const std::tuple<const char*, int, const char*> spaced[] = {
        {"abcdefg", 3, "abc def g"}, {"abcdef", 3, "abc def"},     {"ab cdef", 2, "ab cd ef"},
        {"abc", 0, "abc"},           {"abc", -1, "abc"},           {"h\xC3\xA9llo", 2, "h\xC3\xA9 ll o"},
    };
    for (const auto& [text, n, want] : spaced) EXPECT_EQ(WSupport::addSpaceInStdString(text, n), want) << text;

    EXPECT_FALSE(WSupport::isSpecialCharacterInString("Player01", false, ""));
    // The flag decides whether a space is allowed, and the last argument lists further characters
    // to let through, such as the underscore below.
    EXPECT_TRUE(WSupport::isSpecialCharacterInString("Player 01", false, ""));
    EXPECT_FALSE(WSupport::isSpecialCharacterInString("Player 01", true, ""));
    EXPECT_TRUE(WSupport::isSpecialCharacterInString("a_b", false, ""));
    EXPECT_FALSE(WSupport::isSpecialCharacterInString("a_b", false, "_"));
    // Letters outside ASCII count as special, even when spaces are allowed.
    EXPECT_TRUE(WSupport::isSpecialCharacterInString("h\xC3\xA9", true, ""));

    // Points are compared by their whole parts: 1.9 and 1.1 both give 1, -2.5 and -2.0 both give
    // -2.
    EXPECT_TRUE(WSupport::equalVec2({1.9f, -2.5f}, {1.1f, -2.0f}));
    // Shows that the cut goes towards zero: rounding down would turn -0.7 into -1 and make the
    // points differ.
    EXPECT_TRUE(WSupport::equalVec2({0.7f, -0.7f}, {0, 0}));
    EXPECT_FALSE(WSupport::equalVec2({1.0f, 2.0f}, {1.0f, 3.0f}));
}

}  // namespace
