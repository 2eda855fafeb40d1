/*
 * Checks the text, geometry and encoding helpers through plain calls, with no engine or fixture.
 * The text tests each walk a local table of inputs and expected results, so a new edge case is one
 * more row, and the input printed on failure identifies the row. The replace helpers edit their
 * argument in place, which is why those loops work on a copy of the row's text. The last two tests
 * compare single calls with fixed values.
 */
#include "toolkit/WEncrypt.h"
#include "toolkit/WSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Pieces = std::vector<std::string>;

// The separator ends a piece rather than standing between two: "a.png|b.png|" gives no empty last
// piece, "||" gives two empty ones, and an empty text gives none.
TEST(WSupportSplit, PiecesBetweenSeparators) {
    const struct {
        std::string text;
        Pieces pieces;
    } cases[] = {
        {"a.png|b.png|", {"a.png", "b.png"}},
        {"a.png|b.png", {"a.png", "b.png"}},
        {"a.png||b.png|", {"a.png", "", "b.png"}},
        {"|a", {"", "a"}},
        {"whole", {"whole"}},
        {"", {}},
        {"|", {""}},
        {"||", {"", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WSupport::split(c.text, '|'), c.pieces) << c.text;
    }
}

TEST(WSupportReplace, StringReplacementWithAndWithoutCount) {
    const struct {
        std::string text, from, to;
        int count;
        std::string expected;
    } cases[] = {
        {"aaa", "a", "aa", -1, "aaaaaa"},  // inserted text is never replaced again
        {"aaa", "a", "aa", 1, "aaaa"},
        {"aaa", "a", "aa", 2, "aaaaa"},    // each pass starts from the front, inside earlier insertions
        {"a-b-c", "-", "+", 5, "a+b+c"},   // stops when nothing is left
        {"a-b-c", "-", "", -1, "abc"},
        {"abc", "", "x", -1, "abc"},
        {"abc", "b", "x", 0, "abc"},
        {"%d of %d", "%d", "3", 1, "3 of %d"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        WSupport::replaceString(text, c.from, c.to, c.count);
        EXPECT_EQ(text, c.expected) << c.text << " " << c.from << "->" << c.to << " x" << c.count;
    }
}

// A positive count works back from the end, so 1 turns "a/b/c" into "a/b\c". A negative count
// replaces all, and a count above the number of matches does the same.
TEST(WSupportReplace, CharReplacementCountsFromTheEnd) {
    const struct {
        std::string text;
        int count;
        std::string expected;
    } cases[] = {
        {"a/b/c", 1, "a/b\\c"},
        {"a/b/c", -1, "a\\b\\c"},
        {"a/b/c", 2, "a\\b\\c"},
        {"a/b/c", 9, "a\\b\\c"},
        {"a/b/c", 0, "a/b/c"},
        {"", -1, ""},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        WSupport::replaceChar(text, '/', '\\', c.count);
        EXPECT_EQ(text, c.expected) << c.text << " x" << c.count;
    }
}

// Only the first %d takes the value and %% shrinks to one percent sign. Other sequences stay as
// text, so "%s took %d" with 2 gives "%s took 2" without looking for a string argument.
TEST(WSupportFormat, TextsAreNeverFormats) {
    const struct {
        std::string text;
        int value;
        std::string expected;
    } cases[] = {
        {"%d lives", 5, "5 lives"},
        {"Level %d of %d", 3, "Level 3 of %d"},
        {"%s took %d", 2, "%s took 2"},
        {"100%% sure, %d%%", -7, "100% sure, -7%"},
        {"no placeholder", 1, "no placeholder"},
        {"trailing %", 1, "trailing %"},
        {"%n%x%", 1, "%n%x%"},
        {"", 1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WSupport::formatText(c.text, c.value), c.expected) << c.text;
    }
}

TEST(WSupportGeometry, HeadingsAndDistances) {
    EXPECT_FLOAT_EQ(WSupport::getDirectionByRotate(0, 0, 1, 0), 90.0f);
    EXPECT_FLOAT_EQ(WSupport::getDirectionByRotate(0, 0, -1, 0), -90.0f);
    EXPECT_FLOAT_EQ(WSupport::getDirectionByRotate(0, 0, 0, 1), 0.0f);
    EXPECT_FLOAT_EQ(std::fabs(WSupport::getDirectionByRotate(0, 0, 0, -1)), 180.0f);
    // A heading of straight down sits on the seam between 180 and -180, and the sign of the zero x
    // difference picks the side, as atan2(dx, dy) does.
    EXPECT_FLOAT_EQ(WSupport::getDirectionByRotate(0, 0, 0.0f, -1), 180.0f);
    EXPECT_FLOAT_EQ(WSupport::getDirectionByRotate(0, 0, -0.0f, -1), -180.0f);
    EXPECT_FLOAT_EQ(WSupport::getDirectionByRotate(2, 2, 3, 3), 45.0f);
    EXPECT_FLOAT_EQ(WSupport::countDistance(1, 1, 4, 5), 5.0f);
}

TEST(WEncryptFaces, Md5AndBase64) {
    EXPECT_EQ(WEncrypt::Md5::md5("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
    EXPECT_EQ(WEncrypt::Md5::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(WEncrypt::Base64::base64_encode("fooba"), "Zm9vYmE=");
    EXPECT_EQ(WEncrypt::Base64::base64_decode("Zm9vYmE="), "fooba");
    // Decoding stops at the first character outside the alphabet, here one backslash: "Zm9v"
    // yields "foo" and the rest is dropped.
    EXPECT_EQ(WEncrypt::Base64::base64_decode("Zm9v\\YmE"), "foo");
}

}  // namespace
