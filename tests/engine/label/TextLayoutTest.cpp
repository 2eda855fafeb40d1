/*
 * Checks the path from bytes to placed letters without a label: decodeUtf8 turns bytes into code
 * points, BitmapFont::parse supplies advances and kerning, and layoutText breaks, measures and
 * aligns the lines. Expected widths are worked out by hand from the test font, where A is 10, B 8,
 * V 12 and the space 5 wide, A-V is kerned by -2 and a line is 24 high. In the layout calls a wrap
 * or box size of 0 means no limit, and y grows upwards from the bottom of the block.
 */
#include "engine/label/BitmapFont.h"
#include "engine/label/TextLayout.h"
#include "engine/label/Utf8.h"

#include "engine/fixtures/FontFixtures.h"

#include <gtest/gtest.h>

namespace {

using engine::TextHAlignment;
using engine::TextVAlignment;

// Uses EXPECT because ASSERT can only stand in a function returning void. A failed parse is thus
// recorded here, but the null pointer still reaches the caller.
std::shared_ptr<engine::BitmapFont> testFont() {
    std::string error;
    auto font = engine::BitmapFont::parse(testsupport::testFntText(), &error);
    EXPECT_TRUE(font) << error;
    return font;
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    // Each byte that belongs to no valid sequence becomes one U+FFFD and decoding goes on after
    // it, so E2 82 z gives two replacements and keeps the z. C0 AF would decode to 2F, a slash in
    // more bytes than needed, and F4 90 80 80 to 110000 hex, one past the last code point; both
    // are refused byte by byte.
    const Case cases[] = {
        {"abc", U"abc"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x8D\x93", U"\U0001F353"},
        {"a\xFFz", U"a\uFFFDz"},
        {"\xC3", U"\uFFFD"},                          // cut short at the end
        {"\xE2\x82z", U"\uFFFD\uFFFDz"},              // cut short before an ASCII byte
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                // overlong slash
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},      // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\x80\x80", U"\uFFFD\uFFFD"},                // stray continuation bytes
        {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::decodeUtf8(c.bytes), c.expected) << c.bytes;
    }
}

TEST(BitmapFontParse, ReadsEveryTagAndRefusesBinaryFiles) {
    auto font = testFont();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getFace(), "Test Font");
    EXPECT_EQ(font->getSize(), 20);
    EXPECT_EQ(font->lineHeight(), 24.f);
    EXPECT_EQ(font->getBase(), 19);
    EXPECT_EQ(font->getScaleW(), 64);
    EXPECT_EQ(font->getPageCount(), 1);
    ASSERT_EQ(font->getPages().size(), 1u);
    EXPECT_EQ(font->getPages().at(0), "testfont.png");
    const engine::BitmapGlyph* v = font->glyph(U'V');
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->x, 18);
    EXPECT_EQ(v->width, 12);
    EXPECT_EQ(v->yoffset, 2);
    // Kerning depends on the order of the pair: the entry for A then V says nothing about V then
    // A.
    EXPECT_EQ(font->kerningAmount(U'A', U'V'), -2);
    EXPECT_EQ(font->kerningAmount(U'V', U'A'), 0);

    std::string error;
    EXPECT_FALSE(engine::BitmapFont::parse(std::string("BMF\x03\x01\x00\x00\x00", 8), &error));
    EXPECT_FALSE(error.empty());
    // This text has a glyph but no "common" line, and so no line height, and is refused. A later
    // test parses a font with a "common" line and no "info" line.
    EXPECT_FALSE(engine::BitmapFont::parse("info face=x\nchar id=65 xadvance=3\n", &error));
}

// One case of the width table. The number of entries in lineWidths is also the expected number of
// lines, from which the height is checked.
struct WidthCase {
    const char* text;
    float wrap;
    std::vector<float> lineWidths;
};

TEST(TextLayout, BitmapFontWidthsAndLineBreaks) {
    auto font = testFont();
    ASSERT_TRUE(font);
    // In "A AV BB" the first line is 10 + 5 + 10 + 12 - 2 = 35 and fits in 36; without the kerning
    // it would be 37 and "AV" would move down. "AB A" is 18 + 5 + 10 = 33, exactly the limit, so
    // the limit itself is allowed. "AAAA" breaks after two letters because a third would reach 30.
    const WidthCase cases[] = {
        {"A", 0, {10}},
        {"AV", 0, {20}},                // kerning pair
        {"VA", 0, {22}},                // no pair that way round
        {"AxA", 0, {25}},               // a missing letter advances by the space
        {"A B", 0, {23}},
        {"A\nBB", 0, {10, 16}},
        {"A\r\nB", 0, {10, 8}},         // "\r" is ignored
        {"A\n", 0, {10, 0}},
        {"AB AB", 25, {18, 18}},        // break at the space
        {"AB   AB", 25, {18, 18}},      // every space at the break is dropped
        {"AB A", 33, {33}},             // exactly the width still fits
        {"AAAA", 25, {20, 20}},         // a word wider than the wrap breaks inside
        {"VVV", 5, {12, 12, 12}},       // at least one letter per line
        {"A AV BB", 36, {35, 16}},      // kerning counts towards the width
        {"", 0, {}},
    };
    for (const WidthCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = engine::layoutText(engine::decodeUtf8(c.text), *font, c.wrap, 0, 0,
                                               TextHAlignment::LEFT, TextVAlignment::TOP);
        EXPECT_EQ(result.lineWidths, c.lineWidths);
        // Starts at 0 so that empty text, which has no lines at all, is expected to be 0 wide and
        // 0 high. "A\n" differs: its empty second line still counts towards the height.
        float widest = 0;
        for (float w : c.lineWidths) widest = std::max(widest, w);
        EXPECT_FLOAT_EQ(result.width, widest);
        EXPECT_FLOAT_EQ(result.height, 24.f * c.lineWidths.size());
    }
}

TEST(TextLayout, LettersAreCountedAndDroppedSpacesAreNotDrawn) {
    auto font = testFont();
    const auto result = engine::layoutText(engine::decodeUtf8("AB  AB\nV"), *font, 25, 0, 0, TextHAlignment::LEFT,
                                           TextVAlignment::TOP);
    // Six letters and spaces plus the V make seven; the line break gets no entry. The two spaces
    // dropped at the wrap keep theirs, marked as not drawn, so the indices of later letters do not
    // shift.
    ASSERT_EQ(result.letters.size(), 7u);
    EXPECT_EQ(result.lineCount(), 3);
    EXPECT_FALSE(result.letters[2].drawn);
    EXPECT_FALSE(result.letters[3].drawn);
    EXPECT_TRUE(result.letters[4].drawn);
    EXPECT_EQ(result.letters[4].line, 1);
    // The second line starts again at 0, and its B follows at 10, the advance of A.
    EXPECT_FLOAT_EQ(result.letters[4].x, 0.f);
    EXPECT_FLOAT_EQ(result.letters[5].x, 10.f);
    EXPECT_EQ(result.letters[6].line, 2);
    EXPECT_FLOAT_EQ(result.letters[6].y, 0.f);
    // y is the bottom of the letter's line. Three lines of 24 make 72, so the top line sits at 48
    // and the last one at 0.
    EXPECT_FLOAT_EQ(result.letters[0].y, 48.f);
}

TEST(TextLayout, AlignsLinesAndTheBlockInsideTheBox) {
    auto font = testFont();
    // Each line is aligned by its own width: centred, (40 - 10) / 2 = 15 and (40 - 16) / 2 = 12.
    // The block moves as a whole: centred, it leaves (60 - 48) / 2 = 6 below, so the first line's
    // bottom is at 6 + 24 = 30, against 60 - 24 = 36 at the top and 24 at the bottom.
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float firstX, secondX, firstBottom;
    };
    // "A\nBB" in a 40 x 60 box: lines 10 and 16 wide, block 48 high.
    const Case cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, 0, 0, 36},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, 15, 12, 30},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 30, 24, 24},
    };
    for (const Case& c : cases) {
        const auto result = engine::layoutText(U"A\nBB", *font, 0, 40, 60, c.h, c.v);
        EXPECT_FLOAT_EQ(result.width, 40);
        EXPECT_FLOAT_EQ(result.height, 60);
        ASSERT_EQ(result.letters.size(), 3u);
        EXPECT_FLOAT_EQ(result.letters[0].x, c.firstX);
        EXPECT_FLOAT_EQ(result.letters[1].x, c.secondX);
        EXPECT_FLOAT_EQ(result.letters[0].y, c.firstBottom);
        EXPECT_FLOAT_EQ(result.letters[1].y, c.firstBottom - 24);
    }
}

TEST(TextLayout, AFontWithoutASpaceGivesMissingLettersNoWidth) {
    std::string error;
    auto font = engine::BitmapFont::parse("common lineHeight=10 base=8\nchar id=65 xadvance=7\n", &error);
    ASSERT_TRUE(font);
    const auto result = engine::layoutText(U"A?A", *font, 0, 0, 0, TextHAlignment::LEFT, TextVAlignment::TOP);
    // A missing letter normally borrows the advance of the space. This font has neither, so "?"
    // adds 0 and the line is 7 + 0 + 7 = 14, while the letter still holds index 1.
    EXPECT_EQ(result.lineWidths, std::vector<float>{14});
    EXPECT_FALSE(result.letters[1].drawn);
}

}  // namespace
