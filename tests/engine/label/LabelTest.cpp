#include "engine/label/Label.h"

#include "engine/fixtures/FontFixtures.h"
#include "engine/fixtures/ResourceFolderFixture.h"
#include "engine/sprite/Sprite.h"
#include "support/engine/RenderHarness.h"

#include <gtest/gtest.h>

namespace {

using engine::Label;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;

// Writes the fonts under res/ while the tests name them without that prefix, as resource names.
// Four font files result: the test font, its wide variant, their pages and a real TrueType font.
class LabelTest : public testsupport::ResourceFolderFixture {
protected:
    void SetUp() override {
        testsupport::ResourceFolderFixture::SetUp();
        dir_.write("res/fonts/test.fnt", testsupport::testFntText());
        writePicture("fonts/testfont.png", 64, 64);
        // The same font with every advance doubled, to switch fonts on a live label.
        std::string wide = testsupport::testFntText();
        // The one-digit entries carry the space that follows them, so they cannot match the start
        // of a longer number. The order matters too, because find takes the first match: 5 becomes
        // 10 last, after the original 10 has become 20. Done earlier, it could be doubled a second
        // time.
        for (const char* from : {"xadvance=10", "xadvance=8 ", "xadvance=12", "xadvance=5 "}) {
            const std::string f = from;
            const int value = std::stoi(f.substr(9));
            // substr(9) skips "xadvance=" and stoi stops at the space, so "xadvance=8 " gives 8
            // and is written back as "xadvance=16 " with its space, keeping it apart from the next
            // field.
            wide.replace(wide.find(f), f.size(), "xadvance=" + std::to_string(value * 2) + (f.back() == ' ' ? " " : ""));
        }
        wide.replace(wide.find("testfont.png"), 12, "wide_page.png");
        dir_.write("res/fonts/wide.fnt", wide);
        // An empty file exists but cannot be decoded as a picture, which lets a test have a font
        // with good metrics and no usable page.
        dir_.write("res/fonts/wide_page.png", "");
        dir_.write("res/fonts/DejaVu.ttf", testsupport::readFile(testsupport::dejaVuSansPath()));
    }
};

TEST_F(LabelTest, BitmapLabelsMeasureExactly) {
    struct Case {
        const char* text;
        TextHAlignment align;
        float maxWidth;
        Size size;
        int lines;
    };
    // "AV" is 10 + 12 - 2 = 20 wide, and in "A?A" the unknown letter takes the space's 5. "AB AB"
    // would need 41, so a limit of 25 splits it into two lines of 18; the label is then 18 wide,
    // not 25, because the limit only wraps.
    const Case cases[] = {
        {"AV", TextHAlignment::LEFT, 0, {20, 24}, 1},
        {"A?A", TextHAlignment::LEFT, 0, {25, 24}, 1},
        {"AB AB", TextHAlignment::CENTER, 25, {18, 48}, 2},
        {"A\nBB", TextHAlignment::RIGHT, 0, {16, 48}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label* label = Label::createWithBitmapFont("fonts/test.fnt", c.text, c.align, c.maxWidth);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), c.size);
        EXPECT_EQ(label->getLineCount(), c.lines);
        EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    }
    // The page next to the font went through the texture cache.
    EXPECT_NE(engine::TextureCache::getInstance()->find(resourcePath("fonts/testfont.png")), nullptr);
}

TEST_F(LabelTest, FontChangesAfterCreationChangeTheSize) {
    Label* bitmap = Label::createWithBitmapFont("fonts/test.fnt", "AB");
    ASSERT_NE(bitmap, nullptr);
    EXPECT_FLOAT_EQ(bitmap->getContentSize().width, 18);
    // Both advances are doubled, so "AB" goes from 10 + 8 to 20 + 16. Measuring needs only the
    // metrics, not the page.
    bitmap->setBitmapFont("fonts/wide.fnt");  // its page is not a picture: logged, still measures
    EXPECT_FLOAT_EQ(bitmap->getContentSize().width, 36);
    EXPECT_TRUE(logs().contains("texture not loaded: " + resourcePath("fonts/wide_page.png")));
    EXPECT_EQ(bitmap->getBitmapFontFile(), "fonts/wide.fnt");

    Label* ttf = Label::createWithTTF("Level 12", "fonts/DejaVu.ttf", 40);
    ASSERT_NE(ttf, nullptr);
    // The size is copied, since the label's own value changes with the next call.
    const Size at40 = ttf->getContentSize();
    ttf->setFontSize(60);
    EXPECT_NEAR(ttf->getContentSize().width / at40.width, 1.5, 0.02);
    EXPECT_GT(ttf->getContentSize().height, at40.height);
    ttf->setString("Level 123");
    EXPECT_GT(ttf->getContentSize().width, at40.width * 1.5f);

    // With both dimensions set, the content size is the box itself, whatever the text measures.
    ttf->setDimensions(300, 200);
    EXPECT_EQ(ttf->getContentSize(), Size(300, 200));
}

TEST_F(LabelTest, LettersFollowTheTextAndKeepTheirOwnOpacity) {
    Label* label = Label::createWithBitmapFont("fonts/test.fnt", "AB\nV");
    ASSERT_NE(label, nullptr);
    // The line break is not counted as a letter, so the valid indices are 0 to 2; an index on
    // either side gives null.
    EXPECT_EQ(label->letterCount(), 3);
    EXPECT_EQ(label->letterSprite(3), nullptr);
    EXPECT_EQ(label->letterSprite(-1), nullptr);

    // The opacity is set before the first request for a letter sprite, because the sprite takes
    // the label's opacity at the moment it is made.
    label->setOpacity(0);
    engine::Sprite* b = label->letterSprite(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getParent(), label);
    EXPECT_EQ(b->getTexture(), nullptr);
    EXPECT_EQ(b->getOpacity(), 0);
    // "B" is the second letter of the top line: box x 10..18, line 24..48.
    EXPECT_EQ(b->getPosition(), engine::Vec2(14, 36));
    EXPECT_EQ(b->getContentSize(), Size(8, 24));
    // Asking again for an index returns the existing sprite, so changes made to it are kept.
    EXPECT_EQ(label->letterSprite(1), b);

    label->setOpacity(255);
    label->setString("VAB");  // one line now: the letter at index 1 is the "A"
    EXPECT_EQ(label->letterSprite(1), b);
    EXPECT_EQ(b->getOpacity(), 0);  // copied once, not re-synced
    // "V" covers x 0 to 12 and "A" 12 to 22, as the pair V-A has no kerning. The middle is 17, and
    // half of the single 24 px line is 12.
    EXPECT_EQ(b->getPosition(), engine::Vec2(17, 12));
    EXPECT_TRUE(b->isVisible());

    // Asking for this sprite is what takes the third letter out of the label's own drawing, as the
    // record further down shows.
    engine::Sprite* last = label->letterSprite(2);
    label->setName("title");
    scene()->addChild(label);
    testsupport::runFrames(1);
    const engine::DrawRecord* record = testsupport::findRecord("title");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->kind, engine::DrawKind::Label);
    EXPECT_EQ(record->text, "VAB");
    EXPECT_EQ(record->lettersDrawn, 1);  // the "V"; the other two are sprites now
    // The text shrinks to one letter, so sprites 1 and 2 have nothing to show. They are hidden
    // rather than removed and remain children, which is why the pointers b and last can still be
    // used.
    label->setString("V");
    EXPECT_FALSE(last->isVisible());
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(label->getChildrenCount(), 2u);
}

TEST_F(LabelTest, MalformedTextAndMissingFontsStillLayOut) {
    Label* label = Label::createWithTTF(std::string("Bob\xFF\xC3(\xE2\x82"), "fonts/DejaVu.ttf", 30);
    ASSERT_NE(label, nullptr);
    // Three plain letters and "(" make four, and each of the four malformed bytes counts as one
    // replacement letter. The cut-off pair E2 82 therefore counts as two.
    EXPECT_EQ(label->letterCount(), 8);
    EXPECT_GT(label->getContentSize().width, 0);

    Label* missing = Label::createWithTTF("abc", "fonts/none.ttf", 20);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getContentSize(), Size(36, 24));
    Label* again = Label::createWithTTF("abcd", "fonts/none.ttf", 20);
    EXPECT_EQ(again->getContentSize(), Size(48, 24));
    // Two labels asked for the same missing font, yet it is reported once.
    EXPECT_EQ(logs().count("font not loaded: fonts/none.ttf"), 1);
}

TEST_F(LabelTest, BinaryOrMissingBitmapFontsAreRefusedWithALogLine) {
    // The explicit length of 9 keeps the zero bytes at the end, where a plain literal would be
    // cut.
    dir_.write("res/fonts/binary.fnt", std::string("BMF\x03\x01\x14\x00\x00\x00", 9));
    Label* binary = Label::createWithBitmapFont("fonts/binary.fnt", "AB");
    ASSERT_NE(binary, nullptr);  // the screen still builds
    EXPECT_EQ(binary->getContentSize(), Size::ZERO);
    EXPECT_TRUE(logs().contains("bitmap font refused: fonts/binary.fnt: binary font files are not supported"));
    // The label keeps its text even though it has no font, so setting a good font later is enough
    // to measure "AB" as 18 x 24.
    Label* missing = Label::createWithBitmapFont("fonts/nothing.fnt", "AB");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(logs().contains("bitmap font not found: fonts/nothing.fnt"));
    // A label switched to a good font measures again.
    missing->setBitmapFont("fonts/test.fnt");
    EXPECT_EQ(missing->getContentSize(), Size(18, 24));
}

TEST_F(LabelTest, WrappedTrueTypeLinesStayInsideTheDimensions) {
    // A height of 0 leaves the height open: the width stays fixed at 240 even if the lines are
    // shorter, and the height follows the number of lines.
    Label* label = Label::createWithTTF("Send lives to your friends and ask them for help", "fonts/DejaVu.ttf", 30,
                                        Size(240, 0), TextHAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    EXPECT_GT(label->getLineCount(), 2);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 240);
    EXPECT_FLOAT_EQ(label->getContentSize().height, label->getLineCount() * label->getLineHeight());
    for (float w : label->getLayout().lineWidths) EXPECT_LE(w, 240.001f);
    for (const engine::LayoutLetter& letter : label->getLayout().letters) {
        // Letters that are not drawn, such as spaces dropped at a line break, are left out because
        // their position has no meaning on screen.
        if (letter.drawn) {
            EXPECT_GE(letter.x, -0.001f);
            EXPECT_LE(letter.x + letter.width, 240.001f);
        }
    }
}

}  // namespace
