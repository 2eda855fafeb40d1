// The fake game server driven over real HTTP with libcurl, as the game's client will.
#include <png.h>
#include <curl/curl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HttpGet.h"
#include "tools/fake-server/Base64.h"
#include "tools/fake-server/FakeGameServer.h"

namespace {

using namespace fakeserver;
using testsupport::encodeValue;
using testsupport::httpGet;
using testsupport::HttpResult;
using testsupport::parseJson;
using testsupport::rawExchange;

// Drives an in-process fake game server over real HTTP and checks both its replies and the state
// it keeps. The static helpers build request text, get() sends it through the server's own URL,
// and the tests read the JSON back with member() and text() or ask the server object directly.
// Google Test makes a new fixture, and so a new server, for each test. Switches for failures,
// holds, wrong types and canned bodies are set before the request they should affect. Tests about
// start, stop or options create their own server instead.
class FakeServer : public ::testing::Test {
protected:
    // Blocks until the transfer ends, so a test that expects a held reply has to call this from
    // another thread.
    HttpResult get(const std::string& request) { return httpGet(server.requestUrl(request)); }

    // Builds the JSON by hand, with the score as a quoted string. An id a"b goes in as a\"b, while
    // the wire name can bring a backslash of its own that is not escaped again.
    static std::string scoreContent(const std::string& id, const std::string& name, long long score,
                                    const std::string& device = "dev-1") {
        // The game escapes the id members and inserts the wire name as it is.
        std::string escapedId;
        for (const char c : id) {
            if (c == '"' || c == '\\') escapedId += '\\';
            escapedId += c;
        }
        return "{\"fb_id\":\"" + escapedId + "\",\"fb_name\":\"" + encodeWireName(name) + "\",\"score\":\"" +
               std::to_string(score) + "\",\"device_id\":\"" + device + "\"}";
    }
    // The whole JSON object is encoded as one query value. Without that, a "&" in an id would end
    // the parameter and a "+" in the Base64 name would arrive as a space.
    static std::string sendScore(int level, const std::string& id, const std::string& name, long long score) {
        return "request_sendscore&maplevel=" + std::to_string(level) +
               "&content=" + encodeValue(scoreContent(id, name, score));
    }
    // An empty content asks for the stored record without uploading any progress.
    static std::string information(const std::string& id, const std::string& content) {
        return "request_information&deviceId=dev-1&facebookId=" + encodeValue(id) + "&content=" + encodeValue(content);
    }
    // The amounts travel as quoted strings, though the server answers them as JSON integers. The
    // id inside is fixed to fb1, so this belongs in a request for that player.
    static std::string progress(int level, long long bean, long long gold, int poke, const std::string& stars) {
        return "{\"ct_target\":\"" + std::to_string(level) + "\",\"ct_money_free\":\"" + std::to_string(bean) +
               "\",\"ct_money_purchase\":\"" + std::to_string(gold) + "\",\"ct_poke\":\"" + std::to_string(poke) +
               "\",\"ct_facebookId\":\"fb1\",\"ct_lstStar\":\"" + stars + "\"}";
    }
    // Both arguments go into the URL unencoded, so they must be plain text. The id is written with
    // six decimals, and "-1.000000" lies below every poke id and so fetches them all.
    static std::string pokeGet(const std::string& me, const std::string& idLast) {
        return "request_poke&deviceId=dev-1&my_facebook=" + me + "&type=get&id_last=" + idLast;
    }
    // The targets are one comma-separated list, and a comma at its end is allowed. Targets and
    // name are encoded here, but the sender's id and the action are not and must be plain.
    static std::string pokeSet(const std::string& me, const std::string& targets, const std::string& action,
                               const std::string& name = "") {
        return "request_poke&deviceId=dev-1&my_facebook=" + me + "&target_facebook=" + encodeValue(targets) +
               "&my_name=" + encodeValue(encodeWireName(name)) + "&action_facebook=" + action + "&type=set";
    }

    FakeGameServer server;
};

// Hands out a reference into the document, or a shared null value when the name is absent, so a
// missing member is reported as a failure without reading past the end. The argument must be a
// JSON object. With a temporary document the reference is good until the end of the full
// expression.
const rapidjson::Value& member(const rapidjson::Value& object, const char* name) {
    static const rapidjson::Value missing;
    const auto it = object.FindMember(name);
    EXPECT_NE(it, object.MemberEnd()) << "no member " << name;
    return it == object.MemberEnd() ? missing : it->value;
}

// A value of another kind gives a marker text, so the comparison fails with a readable message
// instead of tripping an assertion in RapidJSON. Passing the length keeps embedded zero bytes.
std::string text(const rapidjson::Value& v) {
    return v.IsString() ? std::string(v.GetString(), v.GetStringLength()) : "<not a string>";
}

// Which port 127.0.0.1 listens on, as the kernel reports it.
std::vector<std::string> listeningAddressesOf(unsigned port) {
    std::vector<std::string> addresses;
    std::ifstream tcp("/proc/net/tcp");
    std::string line;
    std::getline(tcp, line);  // header
    while (std::getline(tcp, line)) {
        // Each row starts with its slot, the local and remote address and the state. Addresses and
        // ports are hexadecimal: a local field ending in ":1F90" means port 8080, and state 0A is
        // a listening socket.
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        const auto colon = local.find(':');
        if (state == "0A" && colon != std::string::npos && std::stoul(local.substr(colon + 1), nullptr, 16) == port) {
            addresses.push_back(local.substr(0, colon));
        }
    }
    return addresses;
}

// Width and height are filled in after a complete decode, so they stay 0 when ok is false. The
// pixels lie row by row, four bytes each.
struct Picture {
    bool ok = false;
    unsigned width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

Picture decodePng(const std::string& bytes) {
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return picture;
    // The format has to be set before the size is computed, because PNG_IMAGE_SIZE depends on it:
    // an 8 by 8 picture in RGBA needs 8 * 8 * 4 = 256 bytes. It also makes libpng convert any
    // source format to these four channels.
    image.format = PNG_FORMAT_RGBA;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return picture;
    }
    picture.ok = true;
    picture.width = image.width;
    picture.height = image.height;
    return picture;
}

TEST(FakeServerLifecycle, ListensOnLoopbackOnlyOnASystemPortAndStopsWithItsOwner) {
    // Held by pointer so that the test can destroy this server halfway through while the second
    // one lives on.
    auto first = std::make_unique<FakeGameServer>();
    FakeGameServer second;
    const unsigned port = first->port();
    ASSERT_NE(port, 0u);
    EXPECT_NE(second.port(), port);
    EXPECT_EQ(first->baseUrl(), "http://127.0.0.1:" + std::to_string(port) + "/?");
    // The kernel prints the four address bytes as one number in host order, so on a little-endian
    // machine loopback, 7F 00 00 01, appears reversed. A server open to all interfaces would show
    // eight zeros here.
    EXPECT_EQ(listeningAddressesOf(port), std::vector<std::string>{"0100007F"}) << "127.0.0.1 and nothing else";
    EXPECT_EQ(httpGet(first->requestUrl("request_sending")).status, 200);

    first.reset();
    EXPECT_TRUE(listeningAddressesOf(port).empty());
    // The URL is put together by hand because the server object that could build it is gone. A
    // refused connection shows that the port itself is closed, where an HTTP error would mean
    // something still answers.
    EXPECT_EQ(httpGet("http://127.0.0.1:" + std::to_string(port) + "/?request=request_sending").curlCode,
              CURLE_COULDNT_CONNECT);
    EXPECT_EQ(httpGet(second.requestUrl("request_sending")).status, 200) << "the other server is untouched";
}

#ifdef GAME_REQUEST_KEY
// Notices when the server's default key and the key compiled into the build drift apart. Builds
// without that macro leave the test out.
TEST(FakeServerLifecycle, ExpectsTheRequestKeyOfTheBuild) {
    EXPECT_EQ(FakeGameServer::defaultRequestKey(), GAME_REQUEST_KEY);
}
#endif

std::string hexOf(char c) {
    char hex[3];
    // The cast keeps bytes above 7F from being sign-extended: E9 would otherwise print as FFFFFFE9
    // and be cut to "FF". The buffer holds two digits and the terminator.
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(c));
    return hex;
}

TEST_F(FakeServer, RefusesAWrongKeyVersionOrOsWithAnEmpty403) {
    const std::string key = server.requestKey();
    struct Case { std::string query; long status; };
    // The second case shows that parameters may come in any order and that the key is compared
    // after percent-decoding. A key with one extra character is refused, so a matching prefix is
    // not enough, and a missing key or version counts as a wrong one.
    const Case cases[] = {
        {"key=" + key + "&version=4&os=a&", 200},
        {"os=a&version=4&key=%" + hexOf(key[0]) + key.substr(1) + "&", 200},
        {"key=wrongkey0000&version=4&os=a&", 403},
        {"key=" + key + "x&version=4&os=a&", 403},
        {"version=4&os=a&", 403},
        {"key=" + key + "&version=3&os=a&", 403},
        {"key=" + key + "&version=4&os=i&", 403},
        {"key=" + key + "&os=a&", 403},
    };
    for (const Case& c : cases) {
        const HttpResult r = httpGet(server.baseUrl() + c.query + "request=" + sendScore(3, "p1", "Ann", 10));
        EXPECT_EQ(r.curlCode, CURLE_OK) << c.query;
        EXPECT_EQ(r.status, c.status) << c.query;
        if (c.status == 403) {
            EXPECT_EQ(r.body, "") << c.query;
        }
        // A refused request is logged too, with the status it was given. The ASSERT comes first
        // because the next line dereferences the optional.
        ASSERT_TRUE(server.lastRequest(RequestType::SendScore).has_value());
        EXPECT_EQ(server.lastRequest(RequestType::SendScore)->status, c.status);
    }
    const auto board = server.leaderboard(3);
    EXPECT_EQ(board.size(), 1u) << "refused requests change nothing";
}

TEST_F(FakeServer, AnswersOtherBadRequestsWithHttpErrors) {
    const std::string key = server.requestKey();
    struct Case { std::string request; long status; };
    // These go through a raw socket, since an HTTP client would not send a line such as HELLO. The
    // last one has a target of 300 * 1024 = 307200 letters, which is over the server's header
    // limit.
    const Case cases[] = {
        {"GET /?key=" + key + "&version=4&os=a&request=request_nothing HTTP/1.1\r\n\r\n", 404},
        {"GET /?key=" + key + "&version=4&os=a&request=request_leader&maplevel=x HTTP/1.1\r\n\r\n", 400},
        {"GET /?key=" + key + "&version=4&os=a&request=request_poke&type=put HTTP/1.1\r\n\r\n", 400},
        {"POST /?key=" + key + "&version=4&os=a&request=request_inapp HTTP/1.1\r\nContent-Length: 0\r\n\r\n", 405},
        {"HELLO\r\n\r\n", 400},
        {"GET /?" + std::string(300 * 1024, 'a') + " HTTP/1.1\r\n\r\n", 431},
    };
    for (const Case& c : cases) {
        const std::string reply = rawExchange(server.port(), c.request);
        // "HTTP/1.1 " is 9 characters and the status 3, so the first 12 hold both. The message is
        // cut to 80 characters to keep the huge request out of the test output.
        EXPECT_EQ(reply.substr(0, 12), "HTTP/1.1 " + std::to_string(c.status)) << c.request.substr(0, 80);
        EXPECT_NE(reply.find("Content-Length: 0\r\n"), std::string::npos);
    }
    EXPECT_EQ(server.requestCount(), std::size(cases)) << "every request is logged, good or bad";
}

TEST_F(FakeServer, LogsRequestsDecodedAsAStandardServerReadsThem) {
    // The "&" tests the query encoding, the quote tests the JSON escaping, and the space tests
    // both the sending and the decoding side.
    const std::string trickyId = "a&b\"c d";
    // The bytes FB EF FF split into the 6-bit values 62, 62, 63, 63, which plain Base64 writes as
    // "++//". The two ASSERTs that follow make sure the encoded name still contains the awkward
    // characters.
    const std::string trickyName = "\xfb\xef\xff Ann";  // Base64 holds "+" and "/"
    ASSERT_NE(encodeWireName(trickyName).find('+'), std::string::npos);
    ASSERT_NE(encodeWireName(trickyName).find('\\'), std::string::npos);
    ASSERT_EQ(get(sendScore(8, trickyId, trickyName, 450)).status, 200);

    const auto logged = server.lastRequest(RequestType::SendScore);
    ASSERT_TRUE(logged.has_value());
    EXPECT_EQ(logged->param("maplevel"), "8");
    EXPECT_EQ(logged->param("content"), scoreContent(trickyId, trickyName, 450));
    // The log holds both forms: target is the raw request text, where the quote is still
    // percent-encoded, and param() gives the decoded value.
    EXPECT_EQ(logged->target.find('"'), std::string::npos) << "the target is kept as sent";
    const auto board = server.leaderboard(8);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].socialId, trickyId);
    EXPECT_EQ(board[0].name, trickyName);
    EXPECT_EQ(board[0].score, 450);
    EXPECT_EQ(board[0].deviceId, "dev-1");

    // Unencoded, "+" reads as a space and "&" cuts the value: what a client that does
    // not encode would send.
    ASSERT_EQ(get("request_leader&maplevel=8&probe=a+b&cut=x&y").status, 200);
    const auto raw = server.lastRequest(RequestType::Leader);
    ASSERT_TRUE(raw.has_value());
    EXPECT_EQ(raw->param("probe"), "a b");
    EXPECT_EQ(raw->param("cut"), "x");
    // What follows the "&" becomes a parameter of its own, present but without a value.
    EXPECT_TRUE(raw->has("y"));
}

TEST_F(FakeServer, OffersAnswerEveryMemberWithItsType) {
    // With no offers set the reply is still a JSON array, just an empty one.
    EXPECT_EQ(get("request_inapp").body, "[]");
    Offer gift{"p1", 100, 0.99, "http://127.0.0.1/img.png", 5000, "Thanks!", "item_type_1_4,1|item_type_2_6,3"};
    Offer plain{"p2", 550, 4.5, "", 0, "", ""};
    server.setOffers({gift, plain});
    const HttpResult r = get("request_inapp");
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.contentType, "application/json");
    const auto doc = parseJson(r.body);
    ASSERT_TRUE(doc.IsArray());
    ASSERT_EQ(doc.Size(), 2u);
    const auto& o = doc[0];
    ASSERT_TRUE(member(o, "coin_gift").IsInt());
    // RapidJSON remembers how a number was written: 100 reads as an int, while 100.0 would read as
    // a double and fail here.
    EXPECT_FALSE(member(o, "coin_gift").IsDouble()) << "integers go out as JSON integers";
    EXPECT_EQ(member(o, "coin_gift").GetInt(), 100);
    EXPECT_DOUBLE_EQ(member(o, "money_code").GetDouble(), 0.99);
    EXPECT_EQ(text(member(o, "product_code")), "p1");
    EXPECT_EQ(text(member(o, "image_show")), "http://127.0.0.1/img.png");
    // GetDouble() also accepts an integer, so this check leaves open how the number is written.
    EXPECT_DOUBLE_EQ(member(o, "time_remain").GetDouble(), 5000);
    EXPECT_EQ(text(member(o, "message_purchase_success")), "Thanks!");
    EXPECT_EQ(text(member(o, "more_gift_content")), "item_type_1_4,1|item_type_2_6,3");
    // Offers come back in the order in which they were set.
    EXPECT_EQ(text(member(doc[1], "product_code")), "p2");
    EXPECT_EQ(member(doc[1], "coin_gift").GetInt(), 550);
}

TEST_F(FakeServer, PromotionIsOneObject) {
    // The four values are positional: name, text, link and picture. Even a single promotion is
    // wrapped in an array.
    server.setNewGame({"Garden", "Grow fruit", "https://example.com/g", "http://127.0.0.1/g.png"});
    const auto doc = parseJson(get("request_newgame").body);
    ASSERT_TRUE(doc.IsArray());
    ASSERT_EQ(doc.Size(), 1u);
    EXPECT_EQ(text(member(doc[0], "newgame_name")), "Garden");
    EXPECT_EQ(text(member(doc[0], "newgame_content")), "Grow fruit");
    EXPECT_EQ(text(member(doc[0], "newgame_link")), "https://example.com/g");
    EXPECT_EQ(text(member(doc[0], "newgame_image")), "http://127.0.0.1/g.png");
}

TEST_F(FakeServer, ScoresAreStoredAndLeaderboardsComeHighestFirst) {
    // After these requests level 5 holds p2 with 900, p3 with 500 and p1 with 300. The later 100
    // does not replace p1's 300, and p3's 50 belongs to level 6.
    ASSERT_EQ(get(sendScore(5, "p1", "Ann", 300)).status, 200);
    ASSERT_EQ(get(sendScore(5, "p2", "Bob/+?", 900)).status, 200);
    ASSERT_EQ(get(sendScore(5, "p1", "Ann", 100)).status, 200);  // lower: the best stays
    ASSERT_EQ(get(sendScore(6, "p3", "Cid", 50)).status, 200);
    const HttpResult sent = get(sendScore(5, "p3", "Cid", 500));
    ASSERT_EQ(sent.status, 200);
    // Unreadable objects store nothing but still get the board.
    EXPECT_EQ(get("request_sendscore&maplevel=5&content=" +
                  encodeValue(R"({"fb_id":"p9","fb_name":"QQ==","score":"lots","device_id":"d"})")).status, 200);
    EXPECT_EQ(get("request_sendscore&maplevel=5&content=" +
                  encodeValue(R"({"fb_id":"p9","fb_name":"!!","score":"5","device_id":"d"})")).status, 200);

    // Sending a score answers with the board just as asking for it does, so both bodies go through
    // the same checks. The first was captured before the two unreadable scores and the second
    // after them, so equal contents show that those added no row.
    for (const std::string& body : {sent.body, get("request_leader&maplevel=5").body}) {
        const auto doc = parseJson(body);
        ASSERT_TRUE(doc.IsArray());
        // One leading object carries the level and three rows follow, which is why row i is found
        // at index i + 1.
        ASSERT_EQ(doc.Size(), 4u) << body;
        EXPECT_EQ(member(doc[0], "leader_level").GetInt(), 5);
        const char* ids[] = {"p2", "p3", "p1"};
        const char* names[] = {"Bob/+?", "Cid", "Ann"};
        const char* scores[] = {"900", "500", "300"};
        for (int i = 0; i < 3; ++i) {
            const auto& row = doc[i + 1];
            EXPECT_EQ(text(member(row, "leader_fbavatar")), ids[i]);
            EXPECT_EQ(text(member(row, "leader_score")), scores[i]);
            // The name leaves the server in its wire form, and decoding that has to give back the
            // original bytes.
            EXPECT_EQ(text(member(row, "leader_name")), encodeWireName(names[i]));
            EXPECT_EQ(decodeWireName(text(member(row, "leader_name"))), std::string(names[i]));
        }
    }
    EXPECT_NE(encodeWireName("Bob/+?").find('\\'), std::string::npos) << "the name exercises the swap";

    // A level without scores, even a negative one, is answered with the level object alone.
    const auto empty = parseJson(get("request_leader&maplevel=-5").body);
    ASSERT_EQ(empty.Size(), 1u);
    EXPECT_EQ(member(empty[0], "leader_level").GetInt(), -5);
}

TEST_F(FakeServer, InformationStoresTheLatestProgressAndAnswersTheRecord) {
    EXPECT_EQ(get(information("fb1", "")).body, "[]") << "nothing known yet";
    ASSERT_EQ(get(information("fb1", progress(4, 120, 30, 2, "3210"))).status, 200);
    // The second upload has less bean than the first, 80 after 120, so the check below shows that
    // the latest value wins and not the highest.
    const HttpResult second = get(information("fb1", progress(5, 80, 35, 1, "33210")));
    const auto doc = parseJson(second.body);
    ASSERT_TRUE(doc.IsArray());
    ASSERT_EQ(doc.Size(), 1u);
    const auto& o = doc[0];
    EXPECT_EQ(text(member(o, "facebook_id")), "fb1");
    // The uploaded ct_money_free comes back as money_free and is the bean of the Player record;
    // ct_money_purchase comes back as money_purchase.
    EXPECT_EQ(member(o, "money_free").GetInt64(), 80);
    EXPECT_EQ(member(o, "money_purchase").GetInt64(), 35);
    EXPECT_EQ(member(o, "target_level").GetInt(), 5);
    EXPECT_EQ(member(o, "poke_turn").GetInt(), 1);
    EXPECT_EQ(text(member(o, "list_star")), "33210");
    EXPECT_TRUE(member(o, "money_free").IsInt()) << "integers go out as JSON integers";

    // A progress object that does not read leaves the record as it was.
    ASSERT_EQ(get(information("fb1", "{\"ct_target\":")).status, 200);
    const auto kept = server.player("fb1");
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->bean, 80);
    EXPECT_EQ(kept->unlockedLevel, 5);

    // A preset record is answered as it is until the test lets go of it.
    Player preset;
    preset.bean = 999;
    preset.gold = 7;
    preset.unlockedLevel = 40;
    preset.pokeCredits = 9;
    preset.stars = "333";
    // From here on uploads for fb1 are answered with the preset values: the progress for level 6
    // gets 999 and level 40 back.
    server.presetInformation("fb1", preset);
    const auto pinned = parseJson(get(information("fb1", progress(6, 1, 1, 1, "1"))).body);
    EXPECT_EQ(member(pinned[0], "money_free").GetInt64(), 999);
    EXPECT_EQ(member(pinned[0], "target_level").GetInt(), 40);
    // After the release an upload counts again. The same level 6 now comes back as sent.
    server.releaseInformation("fb1");
    const auto released = parseJson(get(information("fb1", progress(6, 1, 2, 3, "1"))).body);
    EXPECT_EQ(member(released[0], "money_free").GetInt64(), 1);
    EXPECT_EQ(member(released[0], "target_level").GetInt(), 6);

    EXPECT_EQ(get(information("fb2", "")).body, "[]") << "records are per social id";
}

TEST_F(FakeServer, PokesAreRecordedFetchedByNewestIdAndCleared) {
    Player ann;
    // Poking bob and cid costs one credit each, so 3 - 2 = 1 is left. The comma at the end of the
    // list does not count as a third target.
    ann.pokeCredits = 3;
    server.setPlayer("ann", ann);
    server.setPokeTimeText("12:00");

    const auto set = parseJson(get(pokeSet("ann", "bob,cid,", "poke_from_friend", "Ann/+")).body);
    ASSERT_TRUE(set.IsArray());
    EXPECT_EQ(text(member(set[0], "type")), "set");
    EXPECT_EQ(member(set[0], "poke_turn").GetInt(), 1) << "two pokes spent";
    EXPECT_TRUE(member(set[0], "result").GetBool());
    // The list is echoed as it was sent, with its last comma.
    EXPECT_EQ(text(member(set[0], "fb_was_poke")), "bob,cid,");
    EXPECT_EQ(text(member(set[0], "action_facebook")), "poke_from_friend");
    ASSERT_EQ(server.pokesFor("bob").size(), 1u);
    EXPECT_EQ(server.pokesFor("bob")[0].sender, "ann");
    EXPECT_EQ(server.pokesFor("bob")[0].senderName, "Ann/+");
    // Poking also updates the sender's stored name from the request.
    EXPECT_EQ(server.player("ann")->name, "Ann/+");

    // The time text is stamped on a poke when it is stored, so ann's keeps 12:00 and the next gets
    // 12:05. The sender cid was not set up as a player and has no credits, yet the poke is
    // recorded.
    server.setPokeTimeText("12:05");
    get(pokeSet("cid", "bob", "poke_from_friend", "Cid"));
    Poke malformed;
    malformed.target = "bob";
    malformed.sender = "dan";
    // Replaces the usual "name|id" entry in the reply, so a client can be given an entry without
    // the separator.
    malformed.entryOverride = "no-bar-here";
    malformed.pokedTime = "12:10";
    const long long malformedId = server.addPoke(malformed);

    const auto all = parseJson(get(pokeGet("bob", "-1.000000")).body);
    ASSERT_TRUE(all.IsArray());
    const auto& g = all[0];
    EXPECT_EQ(text(member(g, "type")), "get");
    // The reply names the newest id it contains. A client sends that back as id_last to get what
    // came later.
    EXPECT_EQ(text(member(g, "id_last")), std::to_string(malformedId));
    EXPECT_EQ(member(g, "total_poke").GetInt(), 3);
    // Names and times are parallel arrays: entry i of one belongs to entry i of the other, oldest
    // poke first.
    ASSERT_EQ(member(g, "user_poke").Size(), 3u);
    EXPECT_EQ(text(member(g, "user_poke")[0]), encodeWireName("Ann/+") + "|ann");
    EXPECT_EQ(text(member(g, "user_poke")[1]), encodeWireName("Cid") + "|cid");
    EXPECT_EQ(text(member(g, "user_poke")[2]), "no-bar-here");
    ASSERT_EQ(member(g, "user_pokedtime").Size(), 3u);
    EXPECT_EQ(text(member(g, "user_pokedtime")[0]), "12:00");
    EXPECT_EQ(text(member(g, "user_pokedtime")[1]), "12:05");

    // Ids only grow, across players: the second poke of the run went to cid.
    const long long annToBob = server.pokesFor("bob")[0].id;
    const long long cidToBob = server.pokesFor("bob")[1].id;
    EXPECT_LT(annToBob, server.pokesFor("cid")[0].id);
    EXPECT_LT(server.pokesFor("cid")[0].id, cidToBob);
    // The comparison is strict: asking from ann's id leaves cid's poke and the malformed one, so
    // 2, and asking from the newest id leaves none.
    const auto newer = parseJson(get(pokeGet("bob", std::to_string(annToBob) + ".000000")).body);
    EXPECT_EQ(member(newer[0], "total_poke").GetInt(), 2);
    const auto none = parseJson(get(pokeGet("bob", std::to_string(malformedId) + ".000000")).body);
    EXPECT_EQ(member(none[0], "total_poke").GetInt(), 0);
    // With nothing newer the asker's own id comes back, so the client's position does not fall
    // back.
    EXPECT_EQ(text(member(none[0], "id_last")), std::to_string(malformedId));

    const auto cleared = parseJson(get(pokeSet("bob", "", "clear_poke_me")).body);
    EXPECT_EQ(text(member(cleared[0], "type")), "set");
    EXPECT_TRUE(member(cleared[0], "result").GetBool());
    EXPECT_EQ(text(member(cleared[0], "action_facebook")), "clear_poke_me");
    // The answer gives the asker's own credits, and bob was not given any.
    EXPECT_EQ(member(cleared[0], "poke_turn").GetInt(), 0);
    EXPECT_TRUE(server.pokesFor("bob").empty());
    EXPECT_EQ(server.pokesFor("cid").size(), 1u) << "only the asker's pokes go";
    EXPECT_EQ(member(parseJson(get(pokeGet("bob", "-1.000000")).body)[0], "total_poke").GetInt(), 0);

    // Credits never go below zero; an unknown action is refused.
    get(pokeSet("ann", "x,y,z", "poke_from_friend", "Ann"));
    // Three targets against the one credit left would make -2; the count stops at 0.
    EXPECT_EQ(server.player("ann")->pokeCredits, 0);
    // The refusal is a JSON reply whose result is false.
    EXPECT_FALSE(member(parseJson(get(pokeSet("ann", "", "tickle")).body)[0], "result").GetBool());
}

TEST_F(FakeServer, ThePokeReplySwitchNamesOnlySomeTargetsOrRefusesThemAll) {
    // result and named are the switch settings; named lists the targets the server may report, and
    // without it there is no filter. The last three members are what must follow: the answered
    // list, ann's remaining credits and who really received a poke.
    struct Case {
        bool result;
        std::optional<std::set<std::string>> named;
        const char* answered;
        int creditsLeft;
        std::vector<std::string> poked;
    };
    // The answer is the overlap of named and requested targets, so dan, who was not asked for, has
    // no effect. A true result costs a credit for each answered target, 5 - 1 = 4, while a false
    // one stores nothing and leaves 5.
    const Case cases[] = {
        {true, std::set<std::string>{"bob"}, "bob", 4, {"bob"}},
        {true, std::set<std::string>{"bob", "dan"}, "bob", 4, {"bob"}},
        {false, std::set<std::string>{"bob"}, "bob", 5, {}},
        {false, std::nullopt, "bob,cid", 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.result ? "true" : "false") + " " + c.answered);
        Player ann;
        ann.pokeCredits = 5;
        // Puts ann back to 5 credits for each case. Together with the two clearing requests at the
        // end of the loop this keeps the cases independent.
        server.setPlayer("ann", ann);
        server.setPokeSetReply(c.result, c.named);
        const auto set = parseJson(get(pokeSet("ann", "bob,cid", "poke_from_friend", "Ann")).body);
        ASSERT_TRUE(set.IsArray());
        EXPECT_EQ(member(set[0], "result").GetBool(), c.result);
        EXPECT_EQ(text(member(set[0], "fb_was_poke")), c.answered);
        EXPECT_EQ(member(set[0], "poke_turn").GetInt(), c.creditsLeft);
        std::vector<std::string> poked;
        for (const char* target : {"bob", "cid"})
            if (!server.pokesFor(target).empty()) poked.push_back(target);
        EXPECT_EQ(poked, c.poked);
        get(pokeSet("bob", "", "clear_poke_me"));
        get(pokeSet("cid", "", "clear_poke_me"));
    }
    // Leaving out the second argument removes the filter, so both targets are named again.
    server.setPokeSetReply(true);
    const auto back = parseJson(get(pokeSet("ann", "bob,cid", "poke_from_friend", "Ann")).body);
    EXPECT_EQ(text(member(back[0], "fb_was_poke")), "bob,cid");
}

TEST_F(FakeServer, FriendTargetsComeForKnownPlayersOnly) {
    Player a;
    a.unlockedLevel = 7;
    server.setPlayer("a", a);
    server.setPlayer("b", Player());
    // Of the five parts zz is unknown, the second a is a duplicate and the last is empty, so two
    // rows remain, in the order asked.
    const auto doc = parseJson(get("request_leaderboard_myfriend&lstmyfriend=" + encodeValue("a,zz,b,a,")).body);
    ASSERT_TRUE(doc.IsArray());
    ASSERT_EQ(doc.Size(), 2u);
    EXPECT_EQ(text(member(doc[0], "fb_id")), "a");
    EXPECT_EQ(text(member(doc[0], "fb_target")), "7");
    EXPECT_EQ(text(member(doc[1], "fb_id")), "b");
    // A default Player has level 1 unlocked. Levels go out as strings in this reply.
    EXPECT_EQ(text(member(doc[1], "fb_target")), "1");
}

TEST_F(FakeServer, AvatarsArePngPicturesAndSendingIsAnEmptyArray) {
    const HttpResult r = get("request_avatar&facebookId=1234");
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.contentType, "image/png");
    // The picture depends on the id alone, so a test can compute the expected bytes without asking
    // the server.
    EXPECT_EQ(r.body, FakeGameServer::avatarPicture("1234"));
    const Picture picture = decodePng(r.body);
    ASSERT_TRUE(picture.ok);
    EXPECT_EQ(picture.width, 8u);
    EXPECT_EQ(picture.height, 8u);
    // Index 3 is the alpha byte of the first pixel.
    EXPECT_EQ(picture.rgba[3], 255) << "opaque";
    EXPECT_NE(FakeGameServer::avatarPicture("1234"), FakeGameServer::avatarPicture("5678"));
    EXPECT_TRUE(decodePng(FakeGameServer::avatarPicture("5678")).ok);

    EXPECT_EQ(get("request_sending").body, "[]");
}

TEST_F(FakeServer, FailureSwitchesFailOnlyTheirRequestType) {
    // curlCode and status are what the client sees, logged is what the server notes for the same
    // request.
    struct Case { Failure failure; int curlCode; long status; int logged; };
    const Case cases[] = {
        {Failure::Status500, CURLE_OK, 500, 500},
        {Failure::CloseConnection, CURLE_GOT_NOTHING, 0, 0},
    };
    for (const Case& c : cases) {
        server.setFailure(RequestType::SendScore, c.failure);
        const HttpResult r = get(sendScore(2, "p1", "Ann", 10));
        EXPECT_EQ(r.curlCode, c.curlCode);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, "");
        EXPECT_EQ(server.lastRequest(RequestType::SendScore)->status, c.logged);
        // The failure takes effect before the score is applied, unlike a held reply, whose request
        // has already been carried out.
        EXPECT_TRUE(server.leaderboard(2).empty()) << "a failing server stores nothing";
        EXPECT_EQ(get("request_leader&maplevel=2").status, 200) << "other types still answer";
    }
    server.setFailure(RequestType::SendScore, Failure::None);
    EXPECT_EQ(get(sendScore(2, "p1", "Ann", 10)).status, 200);
    EXPECT_EQ(server.leaderboard(2).size(), 1u);
}

TEST_F(FakeServer, NotJsonBodiesDoNotParseAndCannedBodiesGoOutAsTheyAre) {
    const std::vector<std::pair<RequestType, std::string>> requests = {
        {RequestType::Inapp, "request_inapp"},
        {RequestType::NewGame, "request_newgame"},
        {RequestType::Leader, "request_leader&maplevel=1"},
        {RequestType::SendScore, sendScore(1, "p", "P", 1)},
        {RequestType::Information, information("fb1", progress(1, 1, 1, 1, "1"))},
        {RequestType::Poke, pokeGet("fb1", "-1.000000")},
        {RequestType::LeaderboardMyFriend, "request_leaderboard_myfriend&lstmyfriend=fb1"},
        {RequestType::Sending, "request_sending"},
    };
    // Each switch stays on while the later types are tried. The status remains 200, so a client
    // has to notice the bad body by parsing it.
    for (const auto& [type, request] : requests) {
        server.setNotJson(type, true);
        const HttpResult r = get(request);
        EXPECT_EQ(r.status, 200) << request;
        rapidjson::Document doc;
        doc.Parse(r.body.c_str(), r.body.size());
        EXPECT_TRUE(doc.HasParseError()) << request << ": " << r.body;
    }
    // Kept out of the list because a correct avatar is not JSON either; what matters here is that
    // it no longer decodes as a picture.
    server.setNotJson(RequestType::Avatar, true);
    EXPECT_FALSE(decodePng(get("request_avatar&facebookId=1").body).ok);

    // Three names against four times, with one entry lacking its separator. The server does not
    // check a canned body, so a test can send combinations that real state would not produce.
    const std::string canned = R"([{"type":"get","id_last":"3","user_poke":["QQ==|a","bad","Qg==|b"],"user_pokedtime":["1","2","3","4"]}])";
    server.setBody(RequestType::Poke, canned);
    const HttpResult r = get(pokeGet("fb1", "-1.000000"));
    EXPECT_EQ(r.body, canned);
    EXPECT_EQ(r.contentType, "application/json");
    // The content type follows the request type, so a canned avatar still goes out as a PNG.
    server.setBody(RequestType::Avatar, FakeGameServer::avatarPicture("other"));
    EXPECT_EQ(get("request_avatar&facebookId=1").contentType, "image/png");

    // Clears the canned bodies and the broken replies of all types in one call.
    server.resetSwitches();
    EXPECT_EQ(get("request_sending").body, "[]");
    EXPECT_TRUE(decodePng(get("request_avatar&facebookId=1").body).ok);
}

// The JSON kind of a value, with integers and other numbers apart.
std::string kindOf(const rapidjson::Value& v) {
    if (v.IsNull()) return "null";
    if (v.IsBool()) return "bool";
    // Integers have to be sorted out before the IsNumber() test, which is true for them as well.
    if (v.IsInt64() || v.IsUint64()) return v.IsDouble() ? "double" : "integer";
    if (v.IsNumber()) return "double";
    if (v.IsString()) return "string";
    if (v.IsArray()) return "array";
    return "object";
}

TEST_F(FakeServer, WrongTypesChangeTheTypeOfEveryDataMember) {
    // Every kind of data gets at least one entry first, because an empty reply would have no
    // members to compare.
    server.setOffers({Offer{"p1", 100, 0.99, "http://127.0.0.1/a.png", 5000, "ok", "item_type_2_6,3"}});
    server.setNewGame({"n", "c", "http://l", "http://i"});
    Player known;
    known.unlockedLevel = 3;
    server.setPlayer("fb1", known);
    server.addScore(1, ScoreEntry{"fb1", "Ann", 10, "d"});
    Poke poke;
    poke.target = "fb1";
    poke.sender = "fb2";
    poke.senderName = "Bob";
    server.addPoke(poke);

    // These members must keep their kind in a wrong-typed reply; all the others must change it.
    const std::set<std::string> identity = {"product_code", "facebook_id", "type", "action_facebook"};
    const std::vector<std::pair<RequestType, std::string>> requests = {
        {RequestType::Inapp, "request_inapp"},
        {RequestType::NewGame, "request_newgame"},
        {RequestType::Leader, "request_leader&maplevel=1"},
        {RequestType::Information, information("fb1", "")},
        {RequestType::Poke, pokeGet("fb1", "-1.000000")},
        {RequestType::Poke, pokeSet("fb1", "fb2", "poke_from_friend", "Ann")},
        {RequestType::Poke, pokeSet("fb1", "", "clear_poke_me")},
        {RequestType::LeaderboardMyFriend, "request_leaderboard_myfriend&lstmyfriend=fb1"},
    };
    for (const auto& [type, request] : requests) {
        const std::string good = get(request).body;
        // Switched on for one request and off again, because the next entry may have the same type
        // and needs a correct reply to compare with.
        server.setWrongTypes(type, true);
        const std::string bad = get(request).body;
        server.setWrongTypes(type, false);
        const auto goodDoc = parseJson(good);
        const auto badDoc = parseJson(bad);
        ASSERT_TRUE(goodDoc.IsArray() && badDoc.IsArray()) << request;
        ASSERT_EQ(goodDoc.Size(), badDoc.Size()) << request;
        // An empty array would let the loop below pass without checking anything.
        ASSERT_GT(goodDoc.Size(), 0u) << request;
        for (rapidjson::SizeType i = 0; i < goodDoc.Size(); ++i) {
            for (const auto& m : goodDoc[i].GetObject()) {
                const std::string name = m.name.GetString();
                // Looked up by name, so the two replies may order their members differently.
                const auto it = badDoc[i].FindMember(name.c_str());
                ASSERT_NE(it, badDoc[i].MemberEnd()) << request << " " << name;
                if (identity.count(name) > 0) {
                    EXPECT_EQ(kindOf(it->value), kindOf(m.value)) << request << " " << name;
                } else {
                    EXPECT_NE(kindOf(it->value), kindOf(m.value)) << request << " " << name;
                }
            }
        }
    }
    // This reply is an empty array without members, so the wrong type shows in the body as a
    // whole.
    server.setWrongTypes(RequestType::Sending, true);
    EXPECT_FALSE(parseJson(get("request_sending").body).IsArray());
}

TEST_F(FakeServer, HeldRepliesWaitForTheirReleaseWhileOthersAreServed) {
    server.setOffers({Offer{"p1", 100, 0.99, "", 0, "", ""}});
    server.setHold(RequestType::Inapp, true);
    server.setHold(RequestType::SendScore, true);
    // Each of these calls blocks in its own thread until its reply is released.
    auto first = std::async(std::launch::async, [&] { return get("request_inapp"); });
    auto second = std::async(std::launch::async, [&] { return get("request_inapp"); });
    auto score = std::async(std::launch::async, [&] { return get(sendScore(4, "p1", "Ann", 70)); });
    // Waiting for the count replaces a sleep: after this, both requests are known to have reached
    // the server.
    ASSERT_TRUE(server.waitForHeld(RequestType::Inapp, 2));
    ASSERT_TRUE(server.waitForHeld(RequestType::SendScore, 1));
    EXPECT_EQ(server.leaderboard(4).size(), 1u) << "a held request has already been applied";

    EXPECT_EQ(get("request_newgame").status, 200) << "served while others are held";
    // A wait of zero seconds just asks whether the reply is there; timeout means the call is still
    // blocked.
    EXPECT_EQ(first.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    EXPECT_EQ(score.wait_for(std::chrono::seconds(0)), std::future_status::timeout);

    // Returns how many replies were let go, here both. The score request is of another type and
    // stays held until releaseAll(), which therefore counts 1.
    EXPECT_EQ(server.release(RequestType::Inapp), 2u);
    for (auto* f : {&first, &second}) {
        const HttpResult r = f->get();
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(text(member(parseJson(r.body)[0], "product_code")), "p1");
    }
    EXPECT_EQ(server.heldCount(RequestType::Inapp), 0u);
    EXPECT_EQ(server.heldCount(RequestType::SendScore), 1u) << "other types stay held";
    EXPECT_EQ(score.wait_for(std::chrono::seconds(0)), std::future_status::timeout);

    EXPECT_EQ(server.releaseAll(), 1u);
    EXPECT_EQ(score.get().status, 200);
    EXPECT_EQ(server.release(RequestType::Inapp), 0u);
}

TEST_F(FakeServer, HeldFailuresFailOnReleaseAndHangUpsAreForgotten) {
    server.setHold(RequestType::Inapp, true);
    // The two switches combine: the connection stays open while it is held, and the failure comes
    // at the release.
    server.setFailure(RequestType::Inapp, Failure::CloseConnection);
    auto failing = std::async(std::launch::async, [&] { return get("request_inapp"); });
    ASSERT_TRUE(server.waitForHeld(RequestType::Inapp, 1));
    // This frees the waiting reply but leaves the hold switched on, so the next request of this
    // type is held again.
    server.release(RequestType::Inapp);
    EXPECT_EQ(failing.get().curlCode, CURLE_GOT_NOTHING);

    // A client that gives up while its reply is held leaves nothing held behind.
    server.setFailure(RequestType::Inapp, Failure::None);
    {
        // A bare socket can hang up without reading a reply. Leaving the inner block closes it.
        testsupport::LoopbackSocket client(server.port());
        ASSERT_TRUE(client.send("GET /?key=" + server.requestKey() +
                                "&version=4&os=a&request=request_inapp HTTP/1.1\r\n\r\n"));
        ASSERT_TRUE(server.waitForHeld(RequestType::Inapp, 1));
    }
    // The server notices the hang-up in its own time, so the test waits for the count to reach 0
    // instead of reading it at once.
    EXPECT_TRUE(server.waitForHeld(RequestType::Inapp, 0));
    EXPECT_EQ(server.release(RequestType::Inapp), 0u);
    // Without this the last request would be held and get() would not return.
    server.setHold(RequestType::Inapp, false);
    EXPECT_EQ(get("request_inapp").status, 200);
}

TEST(FakeServerLifecycle, StoppingClosesHeldConnectionsUnanswered) {
    auto server = std::make_unique<FakeGameServer>();
    server->setHold(RequestType::Leader, true);
    // The URL is built beforehand and copied into the task, because the server is destroyed while
    // the task is still running.
    const std::string url = server->requestUrl("request_leader&maplevel=1");
    auto held = std::async(std::launch::async, [url] { return httpGet(url); });
    ASSERT_TRUE(server->waitForHeld(RequestType::Leader, 1));
    server.reset();
    const HttpResult r = held.get();
    // Which error curl reports is left open; what counts is that the call returns and brings no
    // HTTP status.
    EXPECT_NE(r.curlCode, CURLE_OK);
    EXPECT_EQ(r.status, 0);
}

TEST_F(FakeServer, ManyClientsAtOnceAreAllAnsweredWithUniquePokeIds) {
    // 8 threads with 10 requests each make 80. The even rounds send a poke, 5 per thread, so 40
    // pokes must be stored.
    constexpr int kThreads = 8;
    constexpr int kEach = 10;
    std::vector<std::future<int>> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.push_back(std::async(std::launch::async, [&, t] {
            // Workers count successes and hand the number back through the future, so the checks
            // run on the main thread.
            int ok = 0;
            for (int i = 0; i < kEach; ++i) {
                const std::string me = "s" + std::to_string(t);
                const HttpResult r = i % 2 == 0 ? get(pokeSet(me, "target", "poke_from_friend", me))
                                                : get(pokeGet("target", "-1.000000"));
                ok += r.status == 200 ? 1 : 0;
                (void)server.requests(RequestType::Poke).size();  // readers alongside the server thread
            }
            return ok;
        }));
    }
    int answered = 0;
    for (auto& w : workers) answered += w.get();
    EXPECT_EQ(answered, kThreads * kEach);
    EXPECT_EQ(server.requestCount(), static_cast<std::size_t>(kThreads * kEach));
    const auto pokes = server.pokesFor("target");
    ASSERT_EQ(pokes.size(), static_cast<std::size_t>(kThreads * kEach / 2));
    // Strictly rising ids rule out duplicates and also show that the pokes are kept in the order
    // of their ids.
    for (std::size_t i = 1; i < pokes.size(); ++i) EXPECT_LT(pokes[i - 1].id, pokes[i].id);
}

TEST(FakeServerLog, KeepsTheNewestEntriesUpToItsLimit) {
    FakeGameServer::Options options;
    // Of five requests the log keeps levels 3, 4 and 5, oldest first, so level 3 is at index 0.
    // requestCount() still gives 5, since it includes entries that have dropped out.
    options.logLimit = 3;
    FakeGameServer server(options);
    for (int level = 1; level <= 5; ++level) {
        httpGet(server.requestUrl("request_leader&maplevel=" + std::to_string(level)));
    }
    EXPECT_EQ(server.requestCount(), 5u);
    const auto log = server.requests();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].param("maplevel"), "3");
    EXPECT_EQ(log[2].param("maplevel"), "5");
    EXPECT_EQ(log[2].status, 200);
    server.clearLog();
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
