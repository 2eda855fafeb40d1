// The extra members of the support routines, file shortcuts, resource cipher, texture list and
// step loader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResourceFixture.h"
#include "engine/fixtures/ImageWriter.h"
#include "engine/image/TextureCache.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "support/engine/EngineFixture.h"
#include "toolkit/ResourceCipher.h"
#include "toolkit/WFile.h"
#include "toolkit/WLoadding.h"
#include "toolkit/WPreloadPlugins.h"
#include "toolkit/WSupport.h"

namespace {

// Dots part the digits in groups of three, and a minus sign doesn't count as a digit. The short
// form starts at 10000 with K, moves to M at ten million and to B at ten thousand million. It cuts
// to two decimals and doesn't round, so 999999 gives "999.99K". Decimals of zero are dropped, as
// in 12005 to "12K", but "12.50K" keeps its last zero. 12000000000000 comes back as plain digits.
TEST(SupportConverters, MoneyTexts) {
    const std::pair<long long, const char*> dots[] = {
        {0, "0"}, {999, "999"}, {1000, "1.000"}, {1234567, "1.234.567"}, {-45000, "-45.000"}, {100000, "100.000"}};
    for (const auto& [n, text] : dots) EXPECT_EQ(WSupport::convertMoneyAndAddDot(n), text) << n;

    const std::pair<long long, const char*> texts[] = {
        {9999, "9999"},        {10000, "10K"},          {12050, "12.05K"},        {12500, "12.50K"},
        {12005, "12K"},        {12010, "12.01K"},       {999999, "999.99K"},     {1234567, "1234.56K"},
        {12345678, "12.34M"},  {9999999999LL, "9999.99M"}, {12345678901LL, "12.34B"}, {12000000000000LL, "12000000000000"},
        {0, "0"},              {-12050, "-12.05K"},
    };
    for (const auto& [n, text] : texts) EXPECT_EQ(WSupport::convertMoneyAndAddText(n), text) << n;
}

TEST(SupportConverters, NumbersTimesAndLists) {
    // Leading blanks and a sign are accepted, reading stops at the first other character, and text
    // without a number gives 0. A value too large for an int is held at 2147483647.
    const std::pair<const char*, int> ints[] = {{"42", 42},  {"  -7x", -7}, {"+3", 3},   {"abc", 0},
                                                {"", 0},     {"12.9", 12},  {"99999999999", 2147483647}};
    for (const auto& [text, n] : ints) EXPECT_EQ(WSupport::convertStringToInt(text), n) << text;
    EXPECT_EQ(WSupport::convertIntToString(-15), "-15");

    // Minutes don't roll over into hours: 6000 s is "100:00". Negative times show as zero.
    const std::pair<int, const char*> times[] = {{0, "00:00"}, {-5, "00:00"}, {59, "00:59"}, {61, "01:01"},
                                                 {6000, "100:00"}};
    for (const auto& [s, text] : times) EXPECT_EQ(WSupport::convertIntToTime(s), text) << s;

    EXPECT_EQ(WSupport::convertStringtoVectorInt("1,22,-3"), (std::vector<int>{1, 22, -3}));
    // An empty or unreadable item becomes 0, so "5,,x," gives 5, 0, 0; the closing comma doesn't
    // start a fourth item.
    EXPECT_EQ(WSupport::convertStringtoVectorInt("5,,x,"), (std::vector<int>{5, 0, 0}));
    EXPECT_TRUE(WSupport::convertStringtoVectorInt("").empty());
    EXPECT_EQ(WSupport::convertVectorIntToString({4, 0, -1}), "4,0,-1");
    EXPECT_EQ(WSupport::convertVectorIntToString({}), "");
}

TEST(SupportConverters, SpacingSpecialCharactersAndPoints) {
    // A space goes in after every n characters, but not at the end of the text. A space already
    // there starts the count again, so "ab cdef" with 2 becomes "ab cd ef" and not a doubled gap.
    // The two bytes of the accented letter count as one character. An n of 0 or less leaves the
    // text as it is.
    const std::tuple<const char*, int, const char*> spaced[] = {
        {"abcdefg", 3, "abc def g"}, {"abcdef", 3, "abc def"},     {"ab cdef", 2, "ab cd ef"},
        {"abc", 0, "abc"},           {"abc", -1, "abc"},           {"h\xC3\xA9llo", 2, "h\xC3\xA9 ll o"},
    };
    for (const auto& [text, n, want] : spaced) EXPECT_EQ(WSupport::addSpaceInStdString(text, n), want) << text;

    // Only ASCII letters and digits pass by default. The second argument also lets spaces through,
    // the third lists further characters to accept, and an accented letter counts as special.
    EXPECT_FALSE(WSupport::isSpecialCharacterInString("Player01", false, ""));
    EXPECT_TRUE(WSupport::isSpecialCharacterInString("Player 01", false, ""));
    EXPECT_FALSE(WSupport::isSpecialCharacterInString("Player 01", true, ""));
    EXPECT_TRUE(WSupport::isSpecialCharacterInString("a_b", false, ""));
    EXPECT_FALSE(WSupport::isSpecialCharacterInString("a_b", false, "_"));
    EXPECT_TRUE(WSupport::isSpecialCharacterInString("h\xC3\xA9", true, ""));

    // The coordinates are compared as whole numbers cut towards zero: 1.9 and 1.1 both become 1,
    // -2.5 and -2.0 both -2. Rounding down instead would turn -0.7 into -1 and fail the second
    // line.
    EXPECT_TRUE(WSupport::equalVec2({1.9f, -2.5f}, {1.1f, -2.0f}));
    EXPECT_TRUE(WSupport::equalVec2({0.7f, -0.7f}, {0, 0}));
    EXPECT_FALSE(WSupport::equalVec2({1.0f, 2.0f}, {1.0f, 3.0f}));
}

class FileExtrasTest : public ::testing::Test {
protected:
    toolkittest::ResourceFixture resources;
};

TEST_F(FileExtrasTest, NamesPathsAndThePlainReaders) {
    // The extension is what follows the last dot. The file name loses its folders, with either
    // kind of slash, and only the last extension, so "a.b.json" gives "a.b".
    EXPECT_EQ(WFile::getExtension("img/btn_play.png"), "png");
    EXPECT_EQ(WFile::getExtension("archive.tar.gz"), "gz");
    EXPECT_EQ(WFile::getExtension("README"), "");
    EXPECT_EQ(WFile::getFilename("img/sub/btn_play.png"), "btn_play");
    EXPECT_EQ(WFile::getFilename("C:\\res\\a.b.json"), "a.b");
    EXPECT_EQ(WFile::getFilename("plain"), "plain");
    ResourceCipher* cipher = ResourceCipher::getInstance();
    EXPECT_EQ(cipher->getExtenstion("music.mp3"), "mp3");
    EXPECT_EQ(cipher->getExtenstion("noext"), "");

    const std::string full = resources.resource("img/pic.txt", "plain bytes");
    EXPECT_EQ(WFile::getPathForFile("img/pic.txt"), full);
    EXPECT_EQ(WFile::getPathForFile("img/none.txt"), "");

    resources.packed("secret.txt.pack", "hidden");
    std::string text;
    EXPECT_TRUE(cipher->encrytion("img/pic.txt", text));
    EXPECT_EQ(text, "plain bytes");
    engine::Data data;
    EXPECT_TRUE(cipher->encrytion("secret.txt.pack", data));
    EXPECT_EQ(data.asString(), toolkittest::pack("hidden")) << "returned as stored, not deciphered";
    // The result is true for a missing file as well, so it can't tell whether the file was there.
    // The text still held "plain bytes" from the read above and must come back empty.
    EXPECT_TRUE(cipher->encrytion("missing.txt", text));
    EXPECT_EQ(text, "");
    engine::Data buffer(std::string("abc"));
    // Passing the buffer through both calls in turn must leave its bytes as they were.
    EXPECT_TRUE(cipher->en_userdefault(buffer));
    EXPECT_TRUE(cipher->de_userdefault(buffer));
    EXPECT_EQ(buffer.asString(), "abc");
}

TEST_F(FileExtrasTest, TextureListAddsOnlyNewPlainNamesAndWritesTheListBack) {
    WPreloadPlugins* list = WPreloadPlugins::getInstance();
    list->resetForTesting();
    const std::string listFile = resources.writable / "data.txt";
    resources.writable.write("data.txt", "a.png|b.png|");
    // Loading sets the path to which push_back() later writes. The empty callback takes the names,
    // so no textures are checked here.
    list->preloadWithFile(listFile, [](const std::string&) {});
    // Only this call changes the file. An empty name, a name already listed and a path in the
    // writable folder are each refused.
    EXPECT_TRUE(list->push_back("c.png"));
    EXPECT_FALSE(list->push_back(""));
    EXPECT_FALSE(list->push_back("b.png"));
    EXPECT_FALSE(list->push_back(resources.writable / "avatar.png"));
    EXPECT_EQ(testsupport::ScratchFolder::read(listFile), "a.png|b.png|c.png|");
    list->resetForTesting();
}

class SheetStepTest : public engine::testing::EngineFixture {
protected:
    // The caches outlive the test, so frames, textures and remembered checks are dropped here,
    // before the engine's own teardown.
    void TearDown() override {
        engine::SpriteFrameCache::getInstance()->removeAll();
        engine::TextureCache::getInstance()->removeAll();
        WSupport::clearTextureChecksForTesting();
        EngineFixture::TearDown();
    }
    toolkittest::ResourceFixture resources;
};

// A step with a data file and a texture loads a sheet; one with a null second argument runs the
// texture check on a single picture. The test waits three frames, enough for both steps.
TEST_F(SheetStepTest, StepsLoadASheetOrCheckOnePicture) {
    fixtures::PngLayout layout;
    layout.width = 64;
    layout.height = 32;
    layout.rows.assign(64 * 32 * 4, 0x80);
    resources.resource("sheet.png", fixtures::encodePng(layout));
    resources.resource("single.png", fixtures::encodePng(layout));
    // The offset of "digit_1.png" must not move its rectangle in the texture, which stays at x =
    // 16 with a width of 20.
    resources.resource("sheet.json", R"({"frames": {
        "digit_0.png": {"frame": {"x": 0, "y": 0, "w": 16, "h": 32}},
        "digit_1.png": {"frame": {"x": 16, "y": 0, "w": 20, "h": 32}, "offset": {"x": 1, "y": 0}}
      }, "meta": {"image": "sheet.png"}})");
    WLoadding* loader = WLoadding::create();
    loader->push_back("sheet.json", "sheet.png");
    loader->push_back("single.png", nullptr);
    loader->start();
    engine::testing::runFrames(3);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->contains("digit_1.png"));
    EXPECT_EQ(frames->find("digit_1.png")->getRect(), engine::Rect(16, 0, 20, 32));
    EXPECT_TRUE(frames->contains("digit_0.png"));
    EXPECT_TRUE(frames->contains("single.png")) << "the texture check registers a frame";
    EXPECT_EQ(loader->getDone(), 2);
    // Comes last because getDone() still reads the loader.
    loader->release();
}

}  // namespace
