/*
 * Checks TrueTypeFont against a real font file: advances, line height, kerning, wrapping through
 * layoutText, and the substitute measures used when a file cannot be loaded. Fonts are fetched by
 * name and size through TrueTypeFont::get, which finds the file through the shared FileSystem and
 * keeps what it has made. The fixture therefore points the file system at a scratch folder before
 * a test asks for a font.
 */
#include "engine/label/TrueTypeFont.h"

#include "engine/base/Log.h"
#include "engine/fixtures/FontFixtures.h"
#include "tools/testsupport/ScratchFolder.h"
#include "engine/io/FileSystem.h"
#include "engine/label/Utf8.h"
#include "support/engine/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

class TrueTypeFontTest : public testsupport::EngineFixture {
protected:
    // The file is named "Marker Felt.ttf" but holds the bytes of DejaVu Sans, so the exact numbers
    // in these tests belong to DejaVu Sans. The space in the name is part of what gets looked up.
    // The empty search path stands for the resource root itself.
    void SetUp() override {
        EngineFixture::SetUp();
        engine::FileSystem::getInstance()->resetForTesting();
        dir_.write("fonts/Marker Felt.ttf", testsupport::readFile(testsupport::dejaVuSansPath()));
        engine::FileSystem::getInstance()->setResourceRoot(dir_.path());
        engine::FileSystem::getInstance()->setSearchPaths({""});
    }
    // The file system lets go of the scratch folder here, while dir_ still exists; members are
    // destroyed only after TearDown.
    void TearDown() override {
        EngineFixture::TearDown();
        engine::FileSystem::getInstance()->resetForTesting();
    }
    // Gives the width of the widest line. With the default wrap of 0, text without a line break is
    // measured as one line.
    float width(const std::string& text, float size, float wrap = 0) {
        auto font = engine::TrueTypeFont::get("fonts/Marker Felt.ttf", size);
        return engine::layoutText(engine::decodeUtf8(text), *font, wrap, 0, 0, engine::TextHAlignment::LEFT,
                                  engine::TextVAlignment::TOP)
            .width;
    }
    testsupport::ScratchFolder dir_;
};

TEST_F(TrueTypeFontTest, RealMetricsGrowWithTextAndSize) {
    auto font = engine::TrueTypeFont::get("fonts/Marker Felt.ttf", 40);
    ASSERT_TRUE(font->isLoaded());
    // DejaVu Sans: unitsPerEm 2048, "M" advances 1767 units, so 40 px give 34.51 px unhinted.
    EXPECT_NEAR(font->advance(U'M'), 40.0 * 1767 / 2048, 1e-3);
    EXPECT_GT(font->lineHeight(), 40.f);
    EXPECT_GT(font->ascender(), 30.f);
    EXPECT_LT(font->ascender(), font->lineHeight());

    EXPECT_LT(width("Level", 40), width("Level 12", 40));
    EXPECT_LT(width("Level", 40), width("Level", 60));
    // Doubtful rounding aside, widths should scale with the size, 60 / 40 = 1.5, so the ratio is
    // checked with a small tolerance instead of fixed pixel values.
    EXPECT_NEAR(width("Level", 60) / width("Level", 40), 1.5, 0.02);
    // The same font and size come from the cache.
    EXPECT_EQ(engine::TrueTypeFont::get("fonts/Marker Felt.ttf", 40), font);
}

TEST_F(TrueTypeFontTest, TheFontsKerningNarrowsPairs) {
    auto font = engine::TrueTypeFont::get("fonts/Marker Felt.ttf", 40);
    const float kern = font->kerning(U'A', U'V');
    EXPECT_NEAR(kern, -164.0 / 64, 1e-4);  // DejaVu Sans kerns A-V by -2.5625 px at 40 px
    // The layout must add the pair's kerning exactly once to the two advances. The next check
    // compares with the letters laid out separately, where no pair exists, so a layout that
    // ignored kerning would fail it.
    EXPECT_NEAR(width("AV", 40), font->advance(U'A') + font->advance(U'V') + kern, 1e-4);
    EXPECT_LT(width("AV", 40), width("A", 40) + width("V", 40) - 2.5f);
}

TEST_F(TrueTypeFontTest, WrappedLinesNeverPassTheWrapWidth) {
    auto font = engine::TrueTypeFont::get("fonts/Marker Felt.ttf", 36);
    const std::string text = "Collect the fruits before you run out of moves to win three stars";
    for (float wrap : {80.f, 150.f, 233.f, 400.f}) {
        const auto result = engine::layoutText(engine::decodeUtf8(text), *font, wrap, 0, 0,
                                               engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
        // Guards the test itself: if the text fitted on one line, even at 400, the width check
        // below would prove nothing about wrapping.
        EXPECT_GT(result.lineCount(), 1) << wrap;
        // The small allowance covers rounding in the sum of fractional advances.
        for (float w : result.lineWidths) EXPECT_LE(w, wrap + 1e-3f) << wrap;
    }
}

TEST_F(TrueTypeFontTest, AMissingFontLogsOnceAndStillMeasures) {
    engine::testing::LogCapture capture;
    auto font = engine::TrueTypeFont::get("fonts/missing.ttf", 20);
    EXPECT_FALSE(font->isLoaded());
    // The substitute measures follow the requested size: 0.6 x 20 = 12 for a letter and 1.2 x 20 =
    // 24 for a line.
    EXPECT_FLOAT_EQ(font->advance(U'x'), 12.f);
    EXPECT_FLOAT_EQ(font->lineHeight(), 24.f);
    // Another size is another request for the same file, yet no second line may appear: the notice
    // is tied to the file name, not to name and size.
    engine::TrueTypeFont::get("fonts/missing.ttf", 30);
    EXPECT_EQ(capture.count("font not loaded: fonts/missing.ttf"), 1);

    // A file that is not a font is treated the same way.
    dir_.write("fonts/broken.ttf", "not a font at all");
    // Here the file is found but its content cannot be read as a font. The result is again an
    // unloaded font object, not a null pointer, with one notice under its own name.
    EXPECT_FALSE(engine::TrueTypeFont::get("fonts/broken.ttf", 20)->isLoaded());
    EXPECT_EQ(capture.count("font not loaded: fonts/broken.ttf"), 1);
}

}  // namespace
