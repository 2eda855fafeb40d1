/*
 * Exercises the call path from engine to host and the callback path back, using an in-process host
 * that answers from a script and keeps a log. A call goes through transport() to the installed
 * host, which looks up an answer by method name and reports through the reached flag whether it
 * had one. deliverCallback goes the other way and ends in the handler given to setCallbackHandler,
 * on whichever thread delivers. The remaining test covers the UTF-8 and UTF-16 conversions,
 * including broken input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/base/Log.h"
#include "engine/bridge/InProcessHost.h"
#include "engine/bridge/Utf.h"

namespace engine {
namespace host {
namespace {

class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_shared<InProcessHost>();
        setTransport(host);
    }
    // Transport and handler outlive a single test, and the handlers set below capture test locals
    // by reference. Leaving one installed would let a later callback write to variables that are
    // gone.
    void TearDown() override {
        setTransport(nullptr);
        setCallbackHandler(nullptr);
    }
    std::shared_ptr<InProcessHost> host;
};

TEST(HostBridgeDefault, StandInWithNoAnswersIsInstalledAtStart) {
    ASSERT_NE(transport(), nullptr);
    // Starting from true shows that the call itself writes false for an unanswered method.
    bool reached = true;
    EXPECT_EQ(transport()->callText("isNetworked", &reached), "");
    EXPECT_FALSE(reached);
    EXPECT_NE(dynamic_cast<InProcessHost*>(transport()), nullptr);
}

TEST_F(HostBridgeTest, AnswersScriptsAndMissingMethods) {
    host->answer("getDeviceID", "dev-1");
    host->on("formatUrl", [](const std::vector<std::string>& args) { return args.at(0) + "&fmt=1"; });
    host->answer("loginFacebook", "");

    bool reached = false;
    EXPECT_EQ(transport()->callText("getDeviceID", &reached), "dev-1");
    EXPECT_TRUE(reached);
    EXPECT_EQ(transport()->callTextWithText("formatUrl", "http://s/?a", &reached), "http://s/?a&fmt=1");
    EXPECT_TRUE(reached);
    transport()->call("loginFacebook", &reached);
    EXPECT_TRUE(reached);
    // An empty answer is still an answer; a method without behaviour is missing.
    EXPECT_EQ(transport()->callText("canPlayVideo", &reached), "");
    EXPECT_FALSE(reached);
    transport()->callWithInts("actionType", 1, 0, &reached);
    EXPECT_FALSE(reached);
    host->forget("getDeviceID");
    EXPECT_EQ(transport()->callText("getDeviceID", &reached), "");
    EXPECT_FALSE(reached);
}

TEST_F(HostBridgeTest, CallLogRecordsShapeArgumentsAndThread) {
    transport()->callText("a");
    transport()->callTextWithText("b", "x");
    transport()->call("c");
    transport()->callWithText("d", "é");
    transport()->callWithBool("e", true);
    transport()->callWithInts("f", -3, 7);
    transport()->callWithTexts("g", "1", "", "3");
    // The join makes sure this call is logged before the log is read, and puts it last.
    std::thread([] { transport()->callWithBool("h", false); }).join();

    const auto calls = host->calls();
    using Row = std::tuple<std::string, CallShape, std::vector<std::string>>;
    // Arguments are logged as text whatever shape carried them: true becomes "true" and -3 becomes
    // "-3". The empty middle argument of "g" keeps its place.
    const std::vector<Row> expected = {{"a", CallShape::Text, {}},
                                       {"b", CallShape::TextWithText, {"x"}},
                                       {"c", CallShape::Void, {}},
                                       {"d", CallShape::WithText, {"é"}},
                                       {"e", CallShape::WithBool, {"true"}},
                                       {"f", CallShape::WithInts, {"-3", "7"}},
                                       {"g", CallShape::WithTexts, {"1", "", "3"}},
                                       {"h", CallShape::WithBool, {"false"}}};
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].method, std::get<0>(expected[i])) << i;
        EXPECT_EQ(calls[i].shape, std::get<1>(expected[i])) << i;
        EXPECT_EQ(calls[i].args, std::get<2>(expected[i])) << i;
    }
    EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
    // The joined thread's id may be reused, but not with the id of a thread still alive, so this
    // cannot match by chance.
    EXPECT_NE(calls[7].thread, std::this_thread::get_id());
    host->clearCalls();
    EXPECT_TRUE(host->calls().empty());
}

TEST_F(HostBridgeTest, ScriptedReplyDeliversCallback) {
    std::vector<std::pair<int, std::string>> got;
    setCallbackHandler([&](int code, const std::string& s1, const std::string&, const std::string&,
                           const std::string&, const std::string&) { got.emplace_back(code, s1); });
    // The host calls back while the engine's own call is still in progress. The handler has run by
    // the time call returns, which is why the result can be compared at once without waiting.
    host->on("loginFacebook", [this](const std::vector<std::string>&) {
        host->deliverCallback(0, "fb-42");
        return std::string();
    });
    transport()->call("loginFacebook");
    EXPECT_EQ(got, (std::vector<std::pair<int, std::string>>{{0, "fb-42"}}));
}

TEST_F(HostBridgeTest, CallbacksFromFourThreadsArriveWithExactStrings) {
    std::mutex mutex;
    std::vector<std::vector<std::string>> got;
    setCallbackHandler([&](int code, const std::string& s1, const std::string& s2, const std::string& s3,
                           const std::string& s4, const std::string& s5) {
        // Four threads can be in the handler together, and push_back on a shared vector needs the
        // lock.
        std::lock_guard<std::mutex> lock(mutex);
        got.push_back({std::to_string(code), s1, s2, s3, s4, s5});
    });
    constexpr int kPerThread = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < kPerThread; ++i)
                host->deliverCallback(t, "id" + std::to_string(i), "Zoë 😀", "", std::string(300, 'x'),
                                      std::to_string(t * 1000 + i));
        });
    // After the joins nothing else touches the vector, so it is read without the mutex.
    for (auto& th : threads) th.join();
    ASSERT_EQ(got.size(), 4u * kPerThread);
    std::vector<std::string> keys;
    for (const auto& row : got) {
        EXPECT_EQ(row[2], "Zoë 😀");
        EXPECT_EQ(row[3], "");
        EXPECT_EQ(row[4].size(), 300u);
        EXPECT_EQ(row[1], "id" + std::to_string(std::stoi(row[5]) % 1000));
        EXPECT_EQ(row[0], std::to_string(std::stoi(row[5]) / 1000));
        keys.push_back(row[5]);
    }
    std::sort(keys.begin(), keys.end());
    // Sorting brings equal keys together, so unique reaching the end means there are no
    // duplicates. With the count of 200 checked above, each message arrived exactly once.
    EXPECT_EQ(std::unique(keys.begin(), keys.end()), keys.end());
}

TEST_F(HostBridgeTest, CallbackWithoutHandlerIsDroppedAndLogged) {
    testing::LogCapture capture;
    host->deliverCallback(8, "p");
    EXPECT_TRUE(capture.contains("host callback 8 dropped: no handler"));
}

TEST(Utf, RoundTripsAndReplacesMalformedInput) {
    // The explicit length 6 keeps the embedded NUL; without it the string would end at "nul".
    const std::string samples[] = {"", "plain", "Zoë café", "日本", "😀 emoji 👍🏽", std::string("nul\0in", 6)};
    for (const std::string& s : samples) EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(s)), s);
    // U+1F600 minus 0x10000 is 0xF600. Its upper ten bits, 0x3D, give 0xD83D and its lower ten,
    // 0x200, give 0xDE00.
    EXPECT_EQ(utf8ToUtf16("😀"), (std::u16string{0xD83D, 0xDE00}));

    struct Case { std::string in; std::u16string out; };
    // The expected strings also fix how many replacements a broken sequence yields: the cut-off
    // three-byte form gives one, the two bytes C0 AF give two. Literals such as "a\xFF" "b" are
    // split because a hex escape takes in following hex digits, and b is one.
    const Case bad[] = {
        {"a\xFF" "b", u"a\uFFFDb"},            // byte that never starts a sequence
        {"\xC3", u"\uFFFD"},                    // truncated at end
        {"\xE6\x97" "x", u"\uFFFDx"},           // truncated before an ASCII byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},          // overlong lead byte
        {"\xE0\x80\xAF", u"\uFFFD"},            // overlong three-byte form
        {"\xED\xA0\x80", u"\uFFFD"},            // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD"},        // above U+10FFFF
        {"\x80" "z", u"\uFFFDz"},               // stray continuation byte
    };
    for (const Case& c : bad) EXPECT_EQ(utf8ToUtf16(c.in), c.out) << c.in;

    // Unpaired surrogates: a high one at the end, a low one before a letter, a high one between
    // letters. Each turns into the three bytes EF BF BD, which are U+FFFD in UTF-8, and the
    // neighbouring letters survive.
    const std::u16string lone[] = {{0xD83D}, {0xDE00, u'a'}, {u'a', 0xD83D, u'b'}};
    const std::string replaced[] = {"\xEF\xBF\xBD", "\xEF\xBF\xBD" "a", "a\xEF\xBF\xBD" "b"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(utf16ToUtf8(lone[i]), replaced[i]) << i;
}

}  // namespace
}  // namespace host
}  // namespace engine
