// Request URLs as a standard web server reads them back, reply parsing and routing.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "state/GiftCombo.h"
#include "state/HostNumber.h"
#include "state/ServerProtocol.h"
#include "state/ServerReplies.h"
#include "support/engine/NestedJson.h"
#include "support/engine/SmallStackThread.h"
#include "tools/fake-server/ContentObjects.h"
#include "tools/fake-server/QueryString.h"

using namespace ServerProtocol;

namespace {

// requestParams() ends with "&", so `requestText` must start with a parameter name; together they
// read back as one query.
fakeserver::QueryParams decoded(const std::string& requestText) {
    return fakeserver::parseQuery(requestParams() + requestText);
}

}  // namespace

// Each byte outside the set becomes "%" and two upper-case hex digits. A space is sent as %20,
// never as "+", so a literal "+" has to travel as %2B.
TEST(ServerProtocolTest, EveryByteOutsideTheUnreservedSetIsEscaped) {
    EXPECT_EQ(percentEncode("Az09-._~"), "Az09-._~");
    EXPECT_EQ(percentEncode("a b+c&d=e\"f\\/"), "a%20b%2Bc%26d%3De%22f%5C%2F");
    // Bytes above 0x7F are escaped one by one, so a two-byte UTF-8 letter gives two escapes, and
    // the control byte 0x01 keeps its leading zero.
    EXPECT_EQ(percentEncode(std::string("\xC3\xA9\x01", 3)), "%C3%A9%01");
}

TEST(ServerProtocolTest, ValuesArriveIntactThroughStandardDecoding) {
    // A name whose Base64 holds "+" and "/" and an id holding "&" and a quote.
    const std::string name = "\xFB\xFF\xBF?>";
    // The bytes FB FF BF 3F 3E are "+/+/Pz4=" in Base64. That alphabet has no backslash, so the
    // one looked for below comes from escaping that nameToWire adds.
    const std::string wire = nameToWire(name);
    // These two checks guard the sample itself: without a "+" (which query decoding turns into a
    // space) and a backslash in the text, the round trip would prove little.
    ASSERT_NE(wire.find('+'), std::string::npos);
    ASSERT_NE(wire.find('\\'), std::string::npos);
    const std::string id = "a&b\"c=d";
    const auto params = decoded(sendScoreRequest(12, scoreObject(id, wire, 3400, "")));
    EXPECT_EQ(fakeserver::queryValue(params, "request"), "request_sendscore");
    EXPECT_EQ(fakeserver::queryValue(params, "maplevel"), "12");
    const auto score = fakeserver::parseScoreObject(fakeserver::queryValue(params, "content"));
    ASSERT_TRUE(score);
    EXPECT_EQ(score->fbId, id);
    // The object's parser returns the wire text with its backslashes still in it; turning that
    // back into the raw name is left to nameFromWire below.
    EXPECT_EQ(score->fbName, wire);
    EXPECT_EQ(score->score, "3400");
    // The empty last argument of scoreObject is sent as this literal, spelling included.
    EXPECT_EQ(score->deviceId, "UNKNOW");
    EXPECT_EQ(nameFromWire(score->fbName), name);
}

TEST(ServerProtocolTest, FixedTextsKeepTheirFormAndParametersTheirOrder) {
    EXPECT_EQ(requestParams(), std::string("key=") + GAME_REQUEST_KEY + "&version=4&os=a&");
    // The last id is written as a floating-point number with six decimals, so -1 becomes
    // -1.000000.
    EXPECT_EQ(pokeGetRequest("dev 1", "fb1", -1), "request=request_poke&deviceId=dev%201&my_facebook=fb1&type=get&id_last=-1.000000");
    // The Base64 padding must be escaped, since a bare "=" also separates names from values. The
    // empty last argument adds no parameter at all.
    EXPECT_EQ(pokeSetRequest("d", "me", "a,b", "bmFtZQ==", "poke_from_friend", ""),
              "request=request_poke&deviceId=d&my_facebook=me&target_facebook=a%2Cb&my_name=bmFtZQ%3D%3D"
              "&action_facebook=poke_from_friend&type=set");
    EXPECT_EQ(leaderboardMyFriendRequest("a,b,"), "request=request_leaderboard_myfriend&lstmyfriend=a%2Cb%2C");

    // The numeric fields all differ, so a swapped pair would show. The quote in ownId has to
    // survive both the object's own quoting and the percent encoding.
    Progress p;
    p.unlockedLevel = 7;
    p.bean = 1000;
    p.gold = 20;
    p.pokeCredits = 2;
    p.ownId = "me\"";
    p.stars = "3210";
    const auto params = decoded(informationRequest("dev-1", "me\"", progressObject(p)));
    EXPECT_EQ(fakeserver::queryValue(params, "deviceId"), "dev-1");
    EXPECT_EQ(fakeserver::queryValue(params, "facebookId"), "me\"");
    const auto progress = fakeserver::parseProgressObject(fakeserver::queryValue(params, "content"));
    ASSERT_TRUE(progress);
    // The wire names differ from the fields of Progress: unlockedLevel travels as target, bean as
    // moneyFree and gold as moneyPurchase.
    EXPECT_EQ(progress->target, "7");
    EXPECT_EQ(progress->moneyFree, "1000");
    EXPECT_EQ(progress->moneyPurchase, "20");
    EXPECT_EQ(progress->poke, "2");
    EXPECT_EQ(progress->facebookId, "me\"");
    EXPECT_EQ(progress->stars, "3210");
}

// Routing needs the exact prefix as well as the request text: the last case carries valid
// parameters behind another host and gets no route.
TEST(ServerProtocolTest, RoutesByTheQueuedUrl) {
    const std::string prefix = requestPrefix();
    struct Case {
        std::string url;
        Route route;
    } cases[] = {
        {prefix + inappRequest(), Route::Inapp},
        {prefix + inappRequest() + "&extra=1", Route::None},  // the fixed types need equality
        {prefix + newGameRequest(), Route::NewGame},
        {prefix + sendingRequest(), Route::Sending},
        {prefix + leaderRequest(4), Route::Leader},
        {prefix + sendScoreRequest(4, "{}"), Route::SendScore},
        {prefix + avatarRequest("x"), Route::Avatar},
        {prefix + informationRequest("d", "i", "{}"), Route::Information},
        {prefix + pokeGetRequest("d", "i", 3), Route::Poke},
        {prefix + leaderboardMyFriendRequest("a"), Route::LeaderboardMyFriend},
        {"http://elsewhere/?" + requestParams() + inappRequest(), Route::None},
    };
    for (const Case& c : cases) EXPECT_EQ(routeOf(c.url), c.route) << c.url;
    // The sign is kept and no range is applied. A URL without a level gives 0, so 0 does not tell
    // a missing level from level 0.
    EXPECT_EQ(requestedLevel(prefix + leaderRequest(-5)), -5);
    EXPECT_EQ(requestedLevel(prefix + leaderRequest(363)), 363);
    EXPECT_EQ(requestedLevel(prefix + inappRequest()), 0);
}

TEST(ServerRepliesTest, OffersReadEveryMemberWithTypeRules) {
    // The array holds three records and a bare 7. The 7 is skipped, which is why three offers are
    // expected.
    const auto offers = ServerReplies::parseOffers(
        R"([{"product_code":"p1","coin_gift":100,"money_code":0.99,"image_show":"http://x/a.png",)"
        R"("time_remain":1500.5,"message_purchase_success":"ok","more_gift_content":"item_type_2_6,3"},)"
        R"({"product_code":"p2","coin_gift":"100","money_code":"1"},)"
        R"({"coin_gift":2.5,"time_remain":"9"}, 7])");
    ASSERT_TRUE(offers);
    ASSERT_EQ(offers->size(), 3u);
    const auto& a = (*offers)[0];
    EXPECT_EQ(a.productCode, "p1");
    EXPECT_EQ(a.coinGift, 100);
    EXPECT_EQ(a.price, "0.99");
    EXPECT_EQ(a.imageShow, "http://x/a.png");
    EXPECT_DOUBLE_EQ(a.timeRemain, 1500.5);
    EXPECT_EQ(a.messagePurchaseSuccess, "ok");
    EXPECT_EQ(a.moreGiftContent, "item_type_2_6,3");
    // A value of the wrong type counts as zero: the text "100" gives no coins, and the text "1"
    // gives the price 0.00.
    EXPECT_EQ((*offers)[1].coinGift, 0);
    EXPECT_EQ((*offers)[1].price, "0.00");
    // A missing money_code is not the same as a wrong one: it leaves the default price 0.99. The
    // fractional coin_gift 2.5 is no integer and reads as 0.
    EXPECT_EQ((*offers)[2].price, "0.99");
    EXPECT_EQ((*offers)[2].coinGift, 0);
    EXPECT_DOUBLE_EQ((*offers)[2].timeRemain, 0);
    // Written out with two decimals, 1e300 has 301 digits before the point, so the formatting must
    // cope with a very long text; only its first two characters are compared.
    EXPECT_EQ(ServerReplies::parseOffers(R"([{"money_code":1e300}])")->at(0).price.substr(0, 2), "10");
}

TEST(ServerRepliesTest, MalformedBodiesAreParseFailures) {
    // "{}" is valid JSON, but a reply must have an array at its root; "[1," is an array cut short.
    // The parsers return no value for these, which differs from an empty list.
    for (const std::string& body : {std::string(), std::string("not json"), std::string("{}"), std::string("[1,")}) {
        EXPECT_FALSE(ServerReplies::parseOffers(body)) << body;
        EXPECT_FALSE(ServerReplies::parseLeaders(body));
        EXPECT_FALSE(ServerReplies::parsePoke(body));
    }
}

// An avatar reply whose record carries `extra` as one more member.
std::string avatarReplyWith(const std::string& extra) {
    // `extra` is inserted without quotes, so it must be JSON text itself: "0" yields a number
    // member.
    return R"([{"facebook_id": "7", "image": "p", "extra": )" + extra + "}]";
}

TEST(ServerRepliesTest, RepliesPastTheDepthOrSizeBoundAreReadAsGarbledOnesWithoutReachingTheStacksEnd) {
    using testsupport::insideArrays;
    // A parser that recursed once per level would need this many stack frames, far more than the
    // small stack used below can hold.
    constexpr int kHuge = 100000;
    // The reply's array and record take two levels.
    const std::string atTheBound = avatarReplyWith(insideArrays(ServerReplies::kMaxReplyDepth - 2, "0"));
    // The one-letter image "p" is replaced by this text, so the total grows by its length less
    // one; the added 1 makes the body land exactly on kMaxReplyBytes.
    const std::string bigImage(ServerReplies::kMaxReplyBytes - avatarReplyWith("0").size() + 1, 'x');
    const std::string atTheSize = R"([{"facebook_id": "7", "image": ")" + bigImage + R"(", "extra": 0}])";
    ASSERT_EQ(atTheSize.size(), ServerReplies::kMaxReplyBytes);
    struct Case {
        const char* label;
        std::string body;
        bool reads;
    };
    // Each bound is tested from both sides. The unclosed arrays show that depth is checked while
    // reading, not after a matching end is found, and the trailing space in the last case is legal
    // JSON, so size alone can reject it.
    const Case cases[] = {
        {"a member nested to the bound", atTheBound, true},
        {"a member one level deeper", avatarReplyWith(insideArrays(ServerReplies::kMaxReplyDepth - 1, "0")), false},
        {"arrays at the root", insideArrays(kHuge, ""), false},
        {"arrays inside a record", avatarReplyWith(insideArrays(kHuge, "0")), false},
        {"objects inside a record",
         avatarReplyWith(testsupport::repeated(R"({"a": )", kHuge) + "0" + testsupport::repeated("}", kHuge)), false},
        {"unclosed arrays", testsupport::repeated("[", kHuge), false},
        {"a body as large as the bound", atTheSize, true},
        {"a body one byte larger", atTheSize + " ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::optional<ServerReplies::AvatarReply> avatar;
        // Starts at -1 so that a body that never ran is not mistaken for six parsers that all
        // refused.
        int othersRead = -1;
        ASSERT_TRUE(testsupport::runOnSmallStack([&] {
            avatar = ServerReplies::parseAvatar(c.body);
            // Adds up six booleans. Every one of these parsers accepts the avatar body, because
            // unknown members are ignored and the record's id matches the "7" given to
            // parseInformation, so the sum is 6 or 0.
            othersRead =
                ServerReplies::parseOffers(c.body).has_value() + ServerReplies::parseNewGame(c.body).has_value() +
                ServerReplies::parseLeaders(c.body).has_value() + ServerReplies::parsePoke(c.body).has_value() +
                ServerReplies::parseFriendLevels(c.body).has_value() +
                ServerReplies::parseInformation(c.body, "7").has_value();
        }));
        EXPECT_EQ(avatar.has_value(), c.reads);
        EXPECT_EQ(othersRead, c.reads ? 6 : 0);
        if (c.reads && avatar) {
            EXPECT_EQ(avatar->id, "7");
            EXPECT_EQ(avatar->image.size(), c.body == atTheSize ? bigImage.size() : 1u);
        }
    }
}

TEST(ServerRepliesTest, LeaderRowsDecodeNamesAndTheHeaderGivesTheLevel) {
    const std::string wire = nameToWire("\xFB\xFF\xBF");  // Base64 "++++" variant holding "/"
    // The wire text already holds backslashes, so it is escaped once more to sit inside a JSON
    // string; the JSON reader removes that layer and the name decoding the other.
    const auto reply = ServerReplies::parseLeaders(
        "[{\"leader_level\":7},{\"leader_name\":\"" + ServerProtocol::jsonEscape(wire) +
        "\",\"leader_score\":\"900\",\"leader_fbavatar\":\"fb9\"},{\"leader_name\":5}]");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->level, 7);
    // The first element only supplies the level and makes no row. The last one does make a row
    // although its name is a number, and that name is left empty.
    ASSERT_EQ(reply->rows.size(), 2u);
    EXPECT_EQ(reply->rows[0].name, "\xFB\xFF\xBF");
    EXPECT_EQ(reply->rows[0].score, "900");
    EXPECT_EQ(reply->rows[0].fbAvatar, "fb9");
    EXPECT_EQ(reply->rows[1].name, "");
    // A level sent as text is not converted; it reads as 0.
    EXPECT_EQ(ServerReplies::parseLeaders("[{\"leader_level\":\"7\"}]")->level, 0);
}

TEST(ServerRepliesTest, InformationTakesTheOwnRecordOnly) {
    const std::string body =
        R"([{"facebook_id":"other","money_free":1},)"
        R"({"facebook_id":"me","money_free":50,"money_purchase":7.5,"target_level":12,"poke_turn":"x","list_star":"33"}])";
    // The record is found by its id, not by its position, so the values of "other" must not leak
    // in.
    const auto mine = ServerReplies::parseInformation(body, "me");
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->bean, 50);
    EXPECT_FALSE(mine->gold);  // not an integer: absent
    EXPECT_EQ(mine->unlockedLevel, 12);
    EXPECT_EQ(mine->pokeCredits, 0);  // present but not a number
    EXPECT_EQ(mine->stars, "33");
    EXPECT_FALSE(ServerReplies::parseInformation(body, "nobody"));
    // With poke_turn missing the field stays empty, while the wrongly typed one above gave 0;
    // callers can tell "not sent" from "sent as zero".
    EXPECT_FALSE(ServerReplies::parseInformation(R"([{"facebook_id":"me"}])", "me")->pokeCredits);
}

TEST(ServerRepliesTest, PokeTimesStayWithTheirOwnEntries) {
    const std::string a = nameToWire("Ann"), b = nameToWire("Bob");
    // "broken" has no "|" and is dropped, but its place still counts: Ann at index 0 takes t1, Bob
    // at index 2 takes t3, and the surplus t4 is ignored.
    const auto reply = ServerReplies::parsePoke(
        "[{\"type\":\"get\",\"id_last\":\"41\",\"total_poke\":3,\"user_poke\":[\"" + a + "|fa\",\"broken\",\"" + b +
        "|fb\"],\"user_pokedtime\":[\"t1\",\"t2\",\"t3\",\"t4\"]}]");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->type, ServerReplies::PokeReply::Type::Get);
    // id_last arrives as text here and is still read as a number.
    EXPECT_DOUBLE_EQ(reply->idLast, 41);
    ASSERT_EQ(reply->pokes.size(), 2u);
    EXPECT_EQ(reply->pokes[0].name, "Ann");
    EXPECT_EQ(reply->pokes[0].id, "fa");
    EXPECT_EQ(reply->pokes[0].pokedTime, "t1");
    EXPECT_EQ(reply->pokes[1].name, "Bob");
    EXPECT_EQ(reply->pokes[1].pokedTime, "t3");

    const auto set = ServerReplies::parsePoke(
        R"([{"type":"set","poke_turn":4,"result":true,"fb_was_poke":"a,b","action_facebook":"poke_from_friend"}])");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->type, ServerReplies::PokeReply::Type::Set);
    EXPECT_EQ(set->pokeCredits, 4);
    EXPECT_TRUE(set->result);
    EXPECT_EQ(set->fbWasPoke, "a,b");
    EXPECT_EQ(set->action, "poke_from_friend");
    // The text "yes" is not the boolean true, so the result is false; the missing poke_turn leaves
    // the credits empty instead of 0.
    const auto noCredits = ServerReplies::parsePoke(R"([{"type":"set","result":"yes"}])");
    EXPECT_FALSE(noCredits->pokeCredits);
    EXPECT_FALSE(noCredits->result);
}

TEST(ServerRepliesTest, FriendLevelsSkipUnknownAndZeroTargets) {
    // Only "a" survives: "b" has target "0", the third has an empty id, and the target of "c" is a
    // number where text is required.
    const auto friends = ServerReplies::parseFriendLevels(
        R"([{"fb_id":"a","fb_target":"5"},{"fb_id":"b","fb_target":"0"},{"fb_id":"","fb_target":"3"},{"fb_id":"c","fb_target":7}])");
    ASSERT_TRUE(friends);
    ASSERT_EQ(friends->size(), 1u);
    EXPECT_EQ((*friends)[0].id, "a");
    EXPECT_EQ((*friends)[0].target, "5");
}

// Leading blanks and a sign are accepted, reading stops at the first other character, and values
// beyond int are held at its limits. The flag tells a real 0 from text without digits.
TEST(HostNumberTest, ReadsALeadingDecimalLikeTheCConversion) {
    struct Case {
        const char* text;
        int value;
        bool digits;
    } cases[] = {
        {"42", 42, true},          {"  -7xyz", -7, true}, {"+3", 3, true},
        {"abc", 0, false},         {"", 0, false},        {"99999999999999999999", 2147483647, true},
        {"-99999999999", -2147483647 - 1, true},          {"1.9", 1, true},
    };
    for (const Case& c : cases) {
        // Preset to the opposite of the expected flag, so the test fails if the function leaves it
        // unwritten.
        bool digits = !c.digits;
        EXPECT_EQ(parseLeadingInt(c.text, &digits), c.value) << c.text;
        EXPECT_EQ(digits, c.digits) << c.text;
    }
}

TEST(GiftComboTest, SplitsItemsWithDefaultsAndLastValueWins) {
    // The empty piece and ",9" have no name and are skipped. item_type_2_5 has no count and gets
    // 0. item_type_2_6 is first 3, then "x2" has no leading number and overwrites it with 0.
    const auto items = parseGiftCombo("item_type_1_4,1|item_type_2_6,3||,9|item_type_2_5|item_type_2_6,x2|zz,7");
    const std::map<std::string, int> expected{{"item_type_1_4", 1}, {"item_type_2_5", 0}, {"item_type_2_6", 0}, {"zz", 7}};
    EXPECT_EQ(items, expected);
    EXPECT_TRUE(parseGiftCombo("").empty());
}
