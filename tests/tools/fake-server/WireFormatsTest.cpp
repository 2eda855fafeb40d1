// The decoders the fake server reads the game's requests with.
#include <gtest/gtest.h>

#include <string>

#include "tools/fake-server/Base64.h"
#include "tools/fake-server/ContentObjects.h"
#include "tools/fake-server/HttpMessage.h"
#include "tools/fake-server/QueryString.h"

namespace {

using namespace fakeserver;

// The bytes FB EF FF split into the six-bit groups 62, 62, 63, 63, which are "++//", so this one
// vector reaches both special characters of the alphabet. The wire form writes each "/" as a
// backslash; the doubled backslashes here are C++ escapes for two characters.
TEST(FakeServerBase64, KnownVectorsRoundTripAndTheWireSwap) {
    struct Case { std::string plain, encoded; };
    const Case cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xfb\xef\xff", "++//"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base64Encode(c.plain), c.encoded) << c.plain;
        // An assertion rather than an expectation, because the next line dereferences the result.
        ASSERT_TRUE(base64Decode(c.encoded).has_value()) << c.encoded;
        EXPECT_EQ(*base64Decode(c.encoded), c.plain);
    }
    EXPECT_EQ(encodeWireName("\xfb\xef\xff"), "++\\\\");
    EXPECT_EQ(decodeWireName("++\\\\"), std::string("\xfb\xef\xff"));
    EXPECT_EQ(decodeWireName("++//"), std::string("\xfb\xef\xff")) << "a name sent without the swap still reads";
}

// In order: padding one short, no padding, a single data character, data after padding, a
// character outside the alphabet, padding in the middle, and a space. The decoder has to refuse
// them all instead of returning what it could read.
TEST(FakeServerBase64, RejectsTextThatIsNotBase64) {
    for (const std::string bad : {"Zg=", "Zg", "Z===", "Zg=a", "Zm9v!A==", "Zg==Zg==", "Zm 9v"}) {
        EXPECT_FALSE(base64Decode(bad).has_value()) << bad;
    }
}

// Decoding happens once: "%2B" becomes a plus sign and is not then turned into a space. Incomplete
// or non-hex escapes stay as they are, and a decoded zero byte is kept, which is why that expected
// value is built with an explicit length.
TEST(FakeServerQuery, DecodesLikeAStandardServer) {
    struct Case { std::string in, out; };
    const Case cases[] = {
        {"a+b", "a b"},         {"a%2Bb", "a+b"},     {"%41%4a%4A", "AJJ"}, {"%26%3D%22", "&=\""},
        {"100%", "100%"},       {"%zz%4", "%zz%4"},   {"%e2%82%ac", "\xe2\x82\xac"},
        {"%00x", std::string("\0x", 2)},
    };
    for (const Case& c : cases) EXPECT_EQ(percentDecode(c.in), c.out) << c.in;
}

// Empty pieces, as from "&&" or a final "&", add no entry. Splitting comes before decoding, so an
// escaped separator in a value cannot cut it. A missing key and a key without a value both read as
// "", and only queryHas tells them apart.
TEST(FakeServerQuery, SplitsAtAmpersandsAndTheFirstEquals) {
    const QueryParams params = parseQuery("key=k&&request=request_leader&maplevel=5&x=a=b&flag&content=%7B%22a%22%3A1%7D&");
    const QueryParams expected = {{"key", "k"},   {"request", "request_leader"}, {"maplevel", "5"},
                                  {"x", "a=b"},   {"flag", ""},                  {"content", "{\"a\":1}"}};
    EXPECT_EQ(params, expected);
    EXPECT_EQ(queryValue(params, "maplevel"), "5");
    EXPECT_EQ(queryValue(params, "missing"), "");
    EXPECT_TRUE(queryHas(params, "flag"));
    EXPECT_FALSE(queryHas(params, "missing"));
    EXPECT_TRUE(parseQuery("").empty());
}

// The name in this text holds two backslashes, and both must survive; a JSON parser would fold
// them into one. The id beside it does go through JSON unescaping, so its escaped quote becomes a
// plain one.
TEST(FakeServerScoreObject, NameIsRawTextOtherMembersAreJson) {
    const std::string text =
        R"({"fb_id":"a&b\"c","fb_name":"++\\","score":"1200","device_id":"dev-1"})";
    const auto score = parseScoreObject(text);
    ASSERT_TRUE(score.has_value());
    EXPECT_EQ(score->fbId, "a&b\"c");
    EXPECT_EQ(score->fbName, "++\\\\") << "backslashes are the swapped slashes, not escapes";
    EXPECT_EQ(score->score, "1200");
    EXPECT_EQ(score->deviceId, "dev-1");

    // A Base64 name ending in "/" ends the member with a backslash before the quote.
    const auto trailing = parseScoreObject(R"({"fb_id":"1","fb_name":"YT8\","score":"5","device_id":"UNKNOW"})");
    ASSERT_TRUE(trailing.has_value());
    EXPECT_EQ(trailing->fbName, "YT8\\");
    EXPECT_EQ(decodeWireName(trailing->fbName), std::string("a??"));
}

TEST(FakeServerScoreObject, RefusesObjectsThatDoNotRead) {
    for (const std::string bad : {
             R"({"fb_id":"1","score":"5","device_id":"d"})",                     // no name
             R"({"fb_id":"1","fb_name":"QQ==","device_id":"d"})",                // no score
             R"({"fb_name":"QQ==","score":"5","device_id":"d"})",                // no id
             R"({"fb_id":1,"fb_name":"QQ==","score":"5","device_id":"d"})",      // id not a string
             R"({"fb_id":"1","fb_name":"QQ==","score":"5","device_id":"d")",     // cut short
             R"(["fb_id","fb_name":"QQ==","score":"5"])",
         }) {
        EXPECT_FALSE(parseScoreObject(bad).has_value()) << bad;
    }
}

// A member of the wrong type is left absent without failing the whole object, while text that is
// not JSON fails it all.
TEST(FakeServerProgressObject, StringMembersReadOthersAreAbsent) {
    const auto progress = parseProgressObject(
        R"({"ct_target":"12","ct_money_free":"300","ct_money_purchase":"45","ct_poke":3,"ct_facebookId":"fb\"1","ct_lstStar":"3210"})");
    ASSERT_TRUE(progress.has_value());
    EXPECT_EQ(progress->target, std::string("12"));
    EXPECT_EQ(progress->moneyFree, std::string("300"));
    EXPECT_EQ(progress->moneyPurchase, std::string("45"));
    EXPECT_FALSE(progress->poke.has_value()) << "a number where a string belongs";
    EXPECT_EQ(progress->facebookId, std::string("fb\"1"));
    EXPECT_EQ(progress->stars, std::string("3210"));
    EXPECT_FALSE(parseProgressObject("ct_target=12").has_value());
    EXPECT_FALSE(parseProgressObject(std::string(100000, '[')).has_value()) << "deep nesting is refused, not recursed";
}

// The limits are those of a signed 64-bit number: the largest one reads, and one more is refused
// rather than wrapped. A leading plus sign is accepted, a leading space is not.
TEST(FakeServerDecimal, WholeNumbersOnly) {
    EXPECT_EQ(parseDecimal("0"), 0);
    EXPECT_EQ(parseDecimal("-5"), -5);
    EXPECT_EQ(parseDecimal("+7"), 7);
    EXPECT_EQ(parseDecimal("9223372036854775807"), 9223372036854775807LL);
    for (const std::string bad : {"", "-", "1.5", "12a", " 1", "9223372036854775808"}) {
        EXPECT_FALSE(parseDecimal(bad).has_value()) << bad;
    }
}

// Without the blank line the head is Incomplete, so the caller can read on. The fragment stays in
// the target but not in the query. Bare LF line ends are accepted, and reusing `head` shows that a
// request without a query clears the old one.
TEST(FakeServerHttpHead, ParsesRequestLinesAndRefusesBadOnes) {
    RequestHead head;
    EXPECT_EQ(parseRequestHead("GET /?a=1&b=2 HTTP/1.1\r\nHost: x\r\n", 1024, head), HeadParse::Incomplete);
    ASSERT_EQ(parseRequestHead("GET /game/?a=1&b=2#frag HTTP/1.1\r\nHost: x\r\n\r\n", 1024, head), HeadParse::Complete);
    EXPECT_EQ(head.method, "GET");
    EXPECT_EQ(head.target, "/game/?a=1&b=2#frag");
    EXPECT_EQ(head.query, "a=1&b=2");
    ASSERT_EQ(parseRequestHead("GET / HTTP/1.0\n\n", 1024, head), HeadParse::Complete);
    EXPECT_EQ(head.query, "");

    for (const std::string bad : {"GET\r\n\r\n", "GET /  HTTP/1.1\r\n\r\n", "GET / HTTP/2\r\n\r\n",
                                  "GET x HTTP/1.1\r\n\r\n", " / HTTP/1.1\r\n\r\n", "GET / HTTP/1.1 x\r\n\r\n"}) {
        EXPECT_EQ(parseRequestHead(bad, 1024, head), HeadParse::Malformed) << bad;
    }
    // The limit holds both for a head still unfinished and for one that is complete but longer
    // than 1024 bytes.
    EXPECT_EQ(parseRequestHead("GET /" + std::string(2000, 'a'), 1024, head), HeadParse::TooLarge);
    EXPECT_EQ(parseRequestHead("GET /" + std::string(2000, 'a') + " HTTP/1.1\r\n\r\n", 1024, head),
              HeadParse::TooLarge);
}

}  // namespace
