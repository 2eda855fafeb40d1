// The bounded JSON parse that every reader of outside input goes through: text within both
// bounds gives its document, text past either bound or not JSON gives a reason and no document,
// and neither deep nor unclosed nesting reaches the end of a small stack.
#include <gtest/gtest.h>

#include <string>

#include "engine/io/BoundedJson.h"
#include "support/engine/NestedJson.h"
#include "support/engine/SmallStackThread.h"

namespace engine {
namespace {

using testsupport::insideArrays;
using testsupport::repeated;

constexpr int kDepth = 8;
constexpr std::size_t kBytes = 64;
constexpr int kHuge = 200000;

// Depth of the innermost array of a document made of arrays, each the first element of the one
// around it; 0 for a document that is not an array.
int arrayDepth(const rapidjson::Value& value) {
    int depth = 0;
    for (const rapidjson::Value* v = &value; v->IsArray(); v = v->Empty() ? nullptr : &(*v)[0]) {
        ++depth;
        if (v->Empty()) break;
    }
    return depth;
}

TEST(BoundedJson, TextWithinBothBoundsParsesAndTextPastEitherOrNotJsonIsRefusedWithItsReason) {
    struct Case {
        const char* label;
        std::string text;
        JsonBounds bounds;
        std::string reason;  // empty: parses
        int depth;           // of the parsed arrays, when it parses
    };
    const std::string wideButShallow = "[" + repeated("1,", 30) + "1]";  // 63 bytes
    const Case cases[] = {
        {"arrays as deep as the bound", insideArrays(kDepth, "1"), {kDepth, kBytes}, "", kDepth},
        {"one array deeper than the bound",
         insideArrays(kDepth + 1, "1"),
         {kDepth, kBytes},
         "nested deeper than 8 levels at offset 8",
         0},
        {"objects deeper than the bound",
         repeated(R"({"a":)", kDepth + 1) + "1" + repeated("}", kDepth + 1),
         {kDepth, 1000},
         "nested deeper than 8 levels at offset 40",
         0},
        {"objects and arrays mixed, as deep as the bound",
         repeated(R"({"a":[)", kDepth / 2) + "1" + repeated("]}", kDepth / 2),
         {kDepth, kBytes},
         "",
         0},
        {"a closed array does not count, an open one does",
         "[" + insideArrays(kDepth - 1, "1") + "," + insideArrays(kDepth, "2") + "]",
         {kDepth, kBytes},
         "nested deeper than 8 levels at offset 24",
         0},
        {"siblings each as deep as the bound",
         "[" + insideArrays(kDepth - 1, "1") + "," + insideArrays(kDepth - 1, "2") + "]",
         {kDepth, kBytes},
         "",
         kDepth},
        {"a scalar root", "42", {kDepth, kBytes}, "", 0},
        {"as many bytes as the bound", wideButShallow + " ", {kDepth, kBytes}, "", 1},
        {"one byte more than the bound", wideButShallow + "  ", {kDepth, kBytes}, "larger than 64 bytes", 0},
        {"deep text also past the size bound gives the size",
         insideArrays(kHuge, "1"),
         {kDepth, kBytes},
         "larger than 64 bytes",
         0},
        {"deep nesting far past the bound",
         insideArrays(kHuge, "1"),
         {kDepth, 1u << 20},
         "nested deeper than 8 levels at offset 8",
         0},
        {"unclosed nesting far past the bound",
         repeated("[", kHuge),
         {kDepth, 1u << 20},
         "nested deeper than 8 levels at offset 8",
         0},
        {"unclosed nesting within the bound", "[[[1", {kDepth, kBytes}, "not valid JSON at offset 4", 0},
        {"empty text", "", {kDepth, kBytes}, "not valid JSON at offset 0", 0},
        {"a stray word", "[1, x]", {kDepth, kBytes}, "not valid JSON at offset 4", 0},
        {"a second root", "[1] [2]", {kDepth, kBytes}, "not valid JSON at offset 4", 0},
        {"an unterminated string", R"({"a": "b)", {kDepth, kBytes}, "not valid JSON at offset 8", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        bool parsed = false;
        bool isNull = false;
        int depth = -1;
        std::string error;
        ASSERT_TRUE(testsupport::runOnSmallStack([&] {
            rapidjson::Document doc;
            doc.SetObject();  // what was there before is not left behind on failure
            parsed = parseBoundedJson(c.text, c.bounds, doc, error);
            isNull = doc.IsNull();
            depth = arrayDepth(doc);
        }));
        if (c.reason.empty()) {
            EXPECT_TRUE(parsed) << error;
            EXPECT_EQ(depth, c.depth);
        } else {
            EXPECT_FALSE(parsed);
            EXPECT_EQ(error, c.reason);
            EXPECT_TRUE(isNull);
        }
    }
}

TEST(BoundedJson, StringsAndNumbersComeThroughAsWritten) {
    rapidjson::Document doc;
    std::string error;
    const std::string text =
        R"({"name": "a\u00e9b", "n": -3, "big": 18446744073709551615, "x": 2.5, "ok": true, "none": null})";
    ASSERT_TRUE(parseBoundedJson(text, {1, text.size()}, doc, error)) << error;
    ASSERT_TRUE(doc.IsObject());
    EXPECT_EQ(std::string(doc["name"].GetString(), doc["name"].GetStringLength()),
              "a\xc3\xa9"
              "b");
    EXPECT_EQ(doc["n"].GetInt(), -3);
    EXPECT_EQ(doc["big"].GetUint64(), 18446744073709551615ull);
    EXPECT_DOUBLE_EQ(doc["x"].GetDouble(), 2.5);
    EXPECT_TRUE(doc["ok"].GetBool());
    EXPECT_TRUE(doc["none"].IsNull());
}

}  // namespace
}  // namespace engine
