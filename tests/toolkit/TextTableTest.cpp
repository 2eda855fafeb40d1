/*
 * Checks how the text table is read from a file of keys and texts separated by bars, and how
 * look-ups behave. Each test writes its files through a resource fixture, loads them with the
 * shared reader and compares the resulting map. The reader is a singleton that adds to what it
 * already holds, so each test clears it before its first load. Expected tables pass through
 * withBlanks(), because the two blank keys are present after every load, even a failed one.
 */
#include "ResourceFixture.h"

#include "toolkit/WXmlReader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Table = std::map<std::string, std::string>;

// Adds the keys "" and " " with empty texts, overwriting whatever the table had under them.
Table withBlanks(Table table) {
    table[""] = "";
    table[" "] = "";
    return table;
}

TEST(TextTable, ParsesEveryLayoutOfTheFile) {
    // Everything up to the first bar is the preamble; after it keys and texts alternate. Line
    // breaks before a key are dropped, those inside a text are kept. In "v|txt_a|A||txt_x|txt_y|"
    // the empty key takes "txt_x" as its text, but the blank keys end up empty, so only "txt_y"
    // remains, without a text. The NUL case passes its length, 9, because a plain C string would
    // end at the first NUL.
    const struct {
        const char* what;
        std::string file;
        Table expected;
    } cases[] = {
        {"preamble, then one pair per line (LF)", "v1.2|\ntxt_a|Alpha|\ntxt_b|Beta|\n",
         {{"txt_a", "Alpha"}, {"txt_b", "Beta"}}},
        {"preamble, then one pair per line (CRLF)", "v1.2|\r\ntxt_a|Alpha|\r\ntxt_b|Beta|\r\n",
         {{"txt_a", "Alpha"}, {"txt_b", "Beta"}}},
        {"first key right after the preamble", "v|txt_a|Alpha|txt_b|Beta|", {{"txt_a", "Alpha"}, {"txt_b", "Beta"}}},
        {"line break inside a text is kept", "v|\ntxt_a|two\nlines|\ntxt_b|x\r\n|",
         {{"txt_a", "two\nlines"}, {"txt_b", "x\r\n"}}},
        {"a key given twice keeps its last text", "v|\ntxt_a|first|\ntxt_a|second|\n", {{"txt_a", "second"}}},
        {"last pair without its closing bar", "v|\ntxt_a|Alpha|\ntxt_b|Beta", {{"txt_a", "Alpha"}, {"txt_b", "Beta"}}},
        {"half-read key at the end", "v|\ntxt_a|Alpha|\ntxt_b", {{"txt_a", "Alpha"}, {"txt_b", ""}}},
        {"two bars right after a pair", "v|txt_a|A||txt_x|txt_y|", {{"txt_a", "A"}, {"txt_y", ""}}},
        {"no bar at all", "just a note\n", {}},
        {"empty file", "", {}},
        {"NUL bytes are ordinary characters", std::string("v|k\0|t\0x|", 9), {{std::string("k\0", 2), std::string("t\0x", 3)}}},
    };
    testsupport::ResourceFixture fixture;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = fixture.resource("strings.data", c.file);
        // Without this, pairs from the previous layout would still be in the table.
        WXmlReader::getInstance()->clearForTesting();
        WXmlReader::getInstance()->preload(path);
        EXPECT_EQ(WXmlReader::getInstance()->table(), withBlanks(c.expected));
    }
}

TEST(TextTable, MissingFileLeavesOnlyTheBlankKeysAndLookupsGiveEmptyTexts) {
    testsupport::ResourceFixture fixture;
    engine::FileSystem::getInstance()->setMissingFileNotices(false);
    WXmlReader* reader = WXmlReader::getInstance();
    reader->clearForTesting();
    reader->preload(engine::FileSystem::getInstance()->fullPathFor("strings.data"));
    EXPECT_EQ(reader->table(), withBlanks({}));
    EXPECT_EQ(reader->getNodeTextByTagName("txt_missing"), "");
    // Reading a std::map with operator[] would have inserted the missing key.
    EXPECT_EQ(reader->table(), withBlanks({})) << "a look-up adds nothing to the table";
}

// No clear between the two loads: the second file replaces "B" with "B2", adds "txt_c" and leaves
// "txt_a" alone.
TEST(TextTable, ASecondFileOverwritesItsKeysAndKeepsTheOthers) {
    testsupport::ResourceFixture fixture;
    WXmlReader* reader = WXmlReader::getInstance();
    reader->clearForTesting();
    reader->preload(fixture.resource("a.data", "v|txt_a|A|txt_b|B|"));
    reader->preload(fixture.resource("b.data", "v|txt_b|B2|txt_c|C|"));
    EXPECT_EQ(reader->getNodeTextByTagName("txt_a"), "A");
    EXPECT_EQ(reader->getNodeTextByTagName("txt_b"), "B2");
    EXPECT_EQ(reader->getNodeTextByTagName("txt_c"), "C");
}

}  // namespace
