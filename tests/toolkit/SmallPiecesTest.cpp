// Toolkit pieces with no engine drawing: segment geometry, the high-score table, the banned-word
// list and the thread helper.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "ResourceFixture.h"
#include "engine/storage/SettingsStore.h"
#include "support/engine/EngineFixture.h"
#include "toolkit/WBlacklistWord.h"
#include "toolkit/WCover.h"
#include "toolkit/WEncrypt.h"
#include "toolkit/WThread.h"
#include "toolkit/WTop.h"

using engine::Rect;

namespace {

// A rectangle is tested as six segments, its four sides and two diagonals, and two rectangles meet
// when some segment of one crosses some segment of the other. One rectangle lying inside another
// is therefore not enough.
TEST(SegmentGeometry, RectanglesCrossingOrNot) {
    struct Case {
        Rect a, b;
        bool crosses;
        const char* what;
    };
    // In the last row the inner square spans x 70 to 80 and y 5 to 15. The diagonal x = y would
    // need y of at least 70, and the other one x + y = 100, while the square reaches only 95, so
    // nothing crosses. The square at 40 to 60 has the centre (50, 50) in it and does cross.
    const Case cases[] = {
        {Rect(0, 0, 10, 10), Rect(5, 5, 10, 10), true, "corners overlap"},
        {Rect(0, 0, 10, 10), Rect(20, 0, 10, 10), false, "apart along X"},
        {Rect(0, 0, 10, 10), Rect(0, 20, 10, 10), false, "apart along Y"},
        {Rect(0, 0, 10, 10), Rect(10, 10, 5, 5), true, "touching at one corner"},
        {Rect(0, 0, 30, 4), Rect(10, -10, 4, 30), true, "a cross"},
        {Rect(0, 0, 100, 100), Rect(40, 40, 20, 20), true, "inside, across both diagonals"},
        {Rect(0, 0, 100, 100), Rect(70, 5, 10, 10), false, "inside, clear of the diagonals"},
    };
    for (const Case& c : cases) {
        // The two directions also use different overloads: this one takes a WRect, the swapped one
        // a plain Rect.
        EXPECT_EQ(WRect(c.a).intersectsRect(WRect(c.b)), c.crosses) << c.what;
        EXPECT_EQ(WRect(c.b).intersectsRect(c.a), c.crosses) << c.what << " (swapped)";
    }
    // With a list, one hit is enough, wherever it stands; an empty list never hits.
    const WRect r(Rect(0, 0, 10, 10));
    EXPECT_TRUE(r.intersectsRect(std::vector<Rect>{Rect(50, 50, 1, 1), Rect(5, 5, 10, 10)}));
    EXPECT_FALSE(r.intersectsRect(std::vector<Rect>{Rect(50, 50, 1, 1)}));
    EXPECT_FALSE(r.intersectsRect(std::vector<Rect>{}));
    const WCover& cover = r;
    EXPECT_TRUE(cover.intersectsRect(Rect(-5, -5, 10, 10)));

    const auto lines = r.getMultiLine();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2].A, engine::Vec2(0, 0));  // AD, a diagonal
    EXPECT_EQ(lines[2].B, engine::Vec2(10, 10));
    // These two share the stretch from x = 5 to x = 10, yet parallel segments are reported as not
    // crossing.
    EXPECT_FALSE(WLine({0, 0}, {10, 0}).intersects(WLine({5, 0}, {15, 0}))) << "collinear counts as parallel";
}

class TopTableTest : public ::testing::Test {
protected:
    toolkittest::ResourceFixture resources;
};

// The first five scores fill the table. "fay" with 5 is below the lowest, "cid" with 10, and stays
// out; "gus" with 60 then pushes "cid" out. "bob" and "dan" tie at 80 and keep the order in which
// they were inserted.
TEST_F(TopTableTest, KeepsTheBestFiveAndSurvivesARestart) {
    WTop* top = WTop::getInstance();
    top->load();
    EXPECT_EQ(top->getTopNumber(), 5);
    EXPECT_EQ(top->getNameByPosition(1), "");
    const std::pair<const char*, int> scores[] = {{"ann", 30}, {"bob", 80}, {"cid", 10}, {"dan", 80},
                                                   {"eve", 55}, {"fay", 5},  {"gus", 60}};
    for (const auto& [name, score] : scores) top->insertScore(name, score);

    const char* expected[] = {"bob", "dan", "gus", "eve", "ann"};
    // A failed ASSERT inside the lambda leaves only the lambda, so the test itself goes on after
    // it.
    auto check = [&] {
        ASSERT_EQ(top->getTable().size(), 5u);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(top->getNameByPosition(i + 1), expected[i]) << i;
        EXPECT_EQ(top->getPositionByName("gus"), 3);
        EXPECT_EQ(top->getScoreByName("eve"), 55);
        // Positions count from 1, which leaves 0 free to mean that the name isn't in the table.
        // Positions outside 1 to 5 give an empty name.
        EXPECT_EQ(top->getPositionByName("cid"), 0);
        EXPECT_EQ(top->getScoreByName("fay"), 0);
        EXPECT_EQ(top->getNameByPosition(6), "");
        EXPECT_EQ(top->getNameByPosition(0), "");
    };
    check();

    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->reopen();
    // Loading again after the store is reopened has to give the same table, ties included.
    top->load();
    check();
    // The store's keys are the MD5 texts of the readable names, numbered from 1 like the
    // positions. getString gives the name back in clear, while the raw value differs from it.
    EXPECT_EQ(store->getInt(WEncrypt::Md5::md5("TOP_SCORE_1")), 80);
    EXPECT_EQ(store->getString(WEncrypt::Md5::md5("TOP_NAME_5")), "ann");
    EXPECT_NE(store->rawValue(WEncrypt::Md5::md5("TOP_NAME_5")).value_or(""), "ann") << "names are enciphered";
    EXPECT_FALSE(store->has("TOP_NAME_1"));
}

class BlacklistTest : public ::testing::Test {
protected:
    toolkittest::ResourceFixture resources;
};

TEST_F(BlacklistTest, ReadsTheListButLetsEveryTextThrough) {
    WBlacklistWord* list = WBlacklistWord::getInstance();
    // Covers a CRLF ending, a blank line, which is skipped, a last word without a line break, and
    // a two-byte UTF-8 letter that must come through unchanged.
    resources.resource("banned.txt", "damn\r\n\ncrap\nh\xC3\xA9las");
    ASSERT_TRUE(list->preload("banned.txt"));
    EXPECT_EQ(list->getWords(), (std::vector<std::string>{"damn", "crap", "h\xC3\xA9las"}));
    EXPECT_FALSE(list->isBlacklist("damn"));
    EXPECT_EQ(list->bannedWordInBlacklist("oh damn it"), "oh damn it");
    // A failed load empties the list instead of keeping the words read before.
    EXPECT_FALSE(list->preload("missing.txt"));
    EXPECT_TRUE(list->getWords().empty());
    EXPECT_EQ(list->bannedWordInBlacklist("crap"), "crap");
}

class ThreadTest : public engine::testing::EngineFixture {};

TEST_F(ThreadTest, SystemThreadsRunTheirOwnCopiesAndNothingWaits) {
    struct Shared {
        std::mutex m;
        std::condition_variable cv;
        int ran = 0;
    };
    // Each copy of the work holds its own shared_ptr, so the mutex and the counter stay alive for
    // a thread that finishes after the test has given up waiting.
    auto shared = std::make_shared<Shared>();
    auto work = [shared] {
        std::lock_guard<std::mutex> lock(shared->m);
        ++shared->ran;
        shared->cv.notify_all();
    };
    {
        WThread thread;
        thread.runOnGLThread(work);
        thread.runOnGLThread(work);
    }  // destroyed while the threads may still run
    std::unique_lock<std::mutex> lock(shared->m);
    // The predicate is checked before the first wait, so nothing is lost if both threads have
    // already run and notified. The 30 seconds are only a limit for failure; normally the wait
    // ends as soon as the count reaches 2.
    const bool both = shared->cv.wait_for(lock, std::chrono::seconds(30), [&] { return shared->ran == 2; });
    EXPECT_TRUE(both);
}

TEST_F(ThreadTest, UiThreadRunsInTheNextFrame) {
    WThread thread;
    int ran = 0;
    // The work is queued, not called: the counter stays 0 until a frame runs. The second frame
    // shows that the queue doesn't repeat it. Capturing by reference works because the frames run
    // inside this test.
    thread.runOnUIThread([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    engine::testing::runFrames(1);
    EXPECT_EQ(ran, 1);
    engine::testing::runFrames(1);
    EXPECT_EQ(ran, 1);
}

}  // namespace
