// The plain data rules of the game state: texts, digits, lives, balances, friend lists and the
// level-file text formats.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "state/GameFunction.h"
#include "state/LevelRecordReader.h"
#include "state/LivesClock.h"
#include "state/MissionController.h"
#include "state/PlayerRules.h"

namespace {

// The day part appears only when there is at least one whole day: 90061000 ms is 90061 s, which
// splits into 86400 + 3600 + 60 + 1 and reads "1d 01:01:01". The units flag changes only the hour,
// minute and second part, so both forms of a row must show the same numbers.
TEST(TimeTexts, DurationsAsTextWithAndWithoutUnits) {
    struct Case {
        double ms;
        const char* plain;
        const char* units;
    };
    // Milliseconds are cut off, not rounded: 999 still reads as zero, and 86399999 stays one
    // second short of a day. At 365 days plus one second the day part is gone and only the second
    // is left. A NaN reads as zero.
    const Case cases[] = {
        {3725000, "01:02:05", "01h:02m:05s"},
        {90061000, "1d 01:01:01", "1d 01h:01m:01s"},
        {0, "00:00:00", "00h:00m:00s"},
        {999, "00:00:00", "00h:00m:00s"},
        {86399999, "23:59:59", "23h:59m:59s"},
        {365.0 * 86400000 + 1000, "00:00:01", "00h:00m:01s"},
        {std::numeric_limits<double>::quiet_NaN(), "00:00:00", "00h:00m:00s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameFunction::convertIntToTime(c.ms, false), c.plain) << c.ms;
        EXPECT_EQ(GameFunction::convertIntToTime(c.ms, true), c.units) << c.ms;
    }
    // A value far beyond 64-bit milliseconds still gives a text instead of undefined behaviour.
    EXPECT_FALSE(GameFunction::convertIntToTime(1e300, false).empty());
    // Both spellings of zero must be recognised, since a caller may hold the text with or without
    // units. One second is already not zero.
    EXPECT_TRUE(GameFunction::isTimeZero("00:00:00"));
    EXPECT_TRUE(GameFunction::isTimeZero("00h:00m:00s"));
    EXPECT_FALSE(GameFunction::isTimeZero("00:00:01"));
}

TEST(Utf8Length, CountsCharactersAndNeverReadsPastTheEnd) {
    struct Case {
        std::string text;
        int expected;
    };
    // A bad byte inside the text makes the whole result 0, not just that character, while a
    // sequence cut off by the end of the text still counts as one. The literals are split after an
    // escape because a hex escape takes every hex digit that follows: "\xA9a" would be read as a
    // single escape and not as a byte and the letter a.
    const Case cases[] = {
        {"abc", 3},
        {"\xC3\xA9" "a", 2},              // two-byte letter and one ASCII letter
        {"a\x80" "b", 0},                  // stray continuation byte
        {"\xF8" "a", 0},                   // byte that starts no sequence
        {"a\xE2\x82", 2},                  // truncated last sequence counts as one
        {"\xF0\x9F\x98\x80\xE2\x82\xAC", 2},
        {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameFunction::utf8_strlen(c.text), c.expected) << c.text;
    }
}

TEST(RandomDigits, LinesBelongToLevelsFromOne) {
    // Each character is its own entry, so "45" gives 4 and 5; spaces and carriage returns add
    // nothing. An empty line keeps its place as an empty list, otherwise the levels after it would
    // move down by one. A value is the character code minus that of '0': ':' is 58 - 48 = 10 and
    // 'A' is 65 - 48 = 17.
    const auto lists = GameFunction::parseRandomDigits("3 1 2\r\n\n45\r\n:A");
    ASSERT_GE(lists.size(), 4u);
    EXPECT_EQ(lists.at(1), (std::vector<int>{3, 1, 2}));
    EXPECT_TRUE(lists.at(2).empty());
    EXPECT_EQ(lists.at(3), (std::vector<int>{4, 5}));
    // Characters above '9' give values above 9, which the refill treats as out of range.
    EXPECT_EQ(lists.at(4), (std::vector<int>{10, 17}));
}

// The time read is the moment when all five lives are back, and each missing life stands for 15
// minutes. With 20 minutes to go, one full 15 minute step and a started one are open, so two lives
// are missing and the next comes in 5 minutes.
TEST(LivesClock, ReadsLikeTheRefillLoopForEveryFiniteTime) {
    const double now = 1.7e12;
    const double minute = 60000;
    struct Case {
        double ahead;
        int lives;
        double next;
    };
    // The rows sit on the edges of a step. At exactly 15 minutes one life is missing and the whole
    // 15 minutes remain; the second life goes only beyond that. At 80 minutes six steps are open,
    // so the count must stop at 0 instead of reaching -1, while the time to the next life is still
    // 5 minutes.
    const Case cases[] = {
        {-minute, 5, 0},
        {0, 5, 0},
        {10 * minute, 4, 10 * minute},
        {15 * minute, 4, 15 * minute},
        {20 * minute, 3, 5 * minute},
        {30 * minute, 3, 15 * minute},
        {75 * minute, 0, 15 * minute},
        {80 * minute, 0, 5 * minute},
    };
    for (const auto& c : cases) {
        const lives::Reading r = lives::read(now + c.ahead, now);
        EXPECT_EQ(r.lives, c.lives) << c.ahead;
        EXPECT_DOUBLE_EQ(r.untilNextLife, c.next) << c.ahead;
    }
    // Compare with the step-by-step loop on awkward offsets.
    for (double ahead : {1.0, 899999.0, 900001.0, 1799999.5, 4500000.0, 4500001.0, 123456789.0}) {
        double t = now + ahead;
        int n = 5;
        // The comparison is strict, so a remainder of exactly 900000 stays as a full wait instead
        // of turning into 0. For 900001 the loop takes one step, leaves 1 ms and ends at three
        // lives.
        while (t - now > 900000) {
            t -= 900000;
            n -= 1;
        }
        // A step that has started but not finished also costs a life. For 4500001 five steps bring
        // n to 0 and this line makes it -1, which is why the comparison below limits it with
        // std::max.
        if (t - now > 0) n -= 1;
        const lives::Reading r = lives::read(now + ahead, now);
        EXPECT_EQ(r.lives, std::max(n, 0)) << ahead;
        EXPECT_DOUBLE_EQ(r.untilNextLife, t - now) << ahead;
    }
    // The loop above would never end for this value, because taking 900000 from a double as large
    // as 1e300 leaves it unchanged. The reading therefore has to come from a direct calculation,
    // and only its range is checked: above 0 and at most one step.
    const lives::Reading far = lives::read(1e300, now);
    EXPECT_EQ(far.lives, 0);
    EXPECT_GT(far.untilNextLife, 0);
    EXPECT_LE(far.untilNextLife, 900000);
}

// Balances are held as three times their value, while the amount is given in plain units; the test
// multiplies on the way in and divides on the way out. A change below zero is refused, and one
// above the limit succeeds but stops there: 1000 + 2000000 gives 999999.
TEST(Balances, ChangesAreComputedWithoutWrapping) {
    struct Case {
        int64_t balance;
        int64_t amount;
        int64_t max3;
        bool ok;
        int result;
    };
    const Case cases[] = {
        {5, -10, rules::kMaxBean3, false, -1},
        {5, -5, rules::kMaxBean3, true, 0},
        {1000, 2000000, rules::kMaxBean3, true, 999999},
        {20, 1000000000, rules::kMaxGold3, true, 9999},
        {20, 2147483647, rules::kMaxGold3, true, 9999},
        {20, -2147483647 - 1, rules::kMaxGold3, false, -1},
        {0, 0, rules::kMaxGold3, true, 0},
    };
    for (const auto& c : cases) {
        // The starting value -3 shows whether a refused change left the result alone: it must
        // still read as -1 after the division by 3. A zero here could not be told from a balance
        // that was really set to 0.
        int result3 = -3;
        EXPECT_EQ(rules::changeBalance(c.balance * 3, c.amount, c.max3, result3), c.ok) << c.amount;
        EXPECT_EQ(result3 / 3, c.result) << c.amount;
    }
    // The same variable is passed as input and as result, so a refusal must not write to it. The 3
    // stands for one item: taking two is refused, adding 1500 stops at 999, and adding 2147483647
    // to the full stock stops there too, although the plain sum would not fit an int.
    int item3 = 3;
    EXPECT_FALSE(rules::changeItem(item3, -2, item3));
    EXPECT_EQ(item3, 3);
    EXPECT_TRUE(rules::changeItem(item3, 1500, item3));
    EXPECT_EQ(item3, 999 * 3);
    EXPECT_TRUE(rules::changeItem(item3, 2147483647, item3));
    EXPECT_EQ(item3, 999 * 3);
}

TEST(Stars, RewardsOfEachRaise) {
    // Rows are the old star count and columns the new one. A jump pays the sum of the steps it
    // passes: 0 to 3 gives 100 + 50 + 100 = 250, the same as three single raises. Equal or fewer
    // stars pay nothing.
    const int table[4][4] = {{0, 100, 150, 250}, {0, 0, 50, 150}, {0, 0, 0, 100}, {0, 0, 0, 0}};
    for (int from = 0; from <= 3; ++from)
        for (int to = 0; to <= 3; ++to) EXPECT_EQ(rules::starReward(from, to), table[from][to]) << from << to;

    std::vector<std::pair<int, int>> applied;
    // The level is the position in the text counted from one. The 'x' in fifth place is not
    // reported but still uses up level 5, so the last 3 belongs to level 6. A 0 is reported like
    // any other digit.
    rules::forEachStarDigit("0312x3", [&](int level, int stars) { applied.emplace_back(level, stars); });
    const std::vector<std::pair<int, int>> expected = {{1, 0}, {2, 3}, {3, 1}, {4, 2}, {6, 3}};
    EXPECT_EQ(applied, expected);
}

TEST(Days, WholeDaysSinceTheEpochWithoutWrapping) {
    const double day = 86400000;
    // Five seconds into a day, so one hour later is surely the same day. The check 365 days later
    // would fail for a number that starts over every year, such as a day of the year.
    const double t = 20000 * day + 5000;
    EXPECT_EQ(rules::dayNumber(t), rules::dayNumber(t + 3600000));
    EXPECT_NE(rules::dayNumber(t), rules::dayNumber(t + day));
    EXPECT_NE(rules::dayNumber(t), rules::dayNumber(t + 365 * day));
}

// The stored text runs in the opposite direction to the list, so encoding and decoding must both
// turn the order round. The targets 12, 3 and 40 are not in numeric order, so a sort by target on
// the way would show.
TEST(FriendList, KeepsOrderThroughTheStoredText) {
    std::vector<StructFriendFacebook> list(3);
    list[0].id = "a";
    list[0].target = "12";
    list[1].id = "b";
    list[1].target = "3";
    list[2].id = "c";
    list[2].target = "40";
    const auto back = rules::decodeFriendList(rules::encodeFriendList(list));
    ASSERT_EQ(back.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back[i].id, list[i].id);
        EXPECT_EQ(back[i].target, list[i].target);
        EXPECT_TRUE(back[i].name.empty());
    }

    // The last entry of the text comes out first. A change to this order in only one of the two
    // functions would reverse the list at each save and load.
    const auto stored = rules::decodeFriendList("a,12|b,3|");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].id, "b");
    EXPECT_EQ(stored[0].target, "3");
    EXPECT_EQ(stored[1].id, "a");
    EXPECT_EQ(stored[1].target, "12");

    // The empty entry and the one without a comma are skipped on their own; the entries around
    // them survive and keep their reversed order.
    const auto damaged = rules::decodeFriendList("a,12||nocomma|b,3|");
    ASSERT_EQ(damaged.size(), 2u);
    EXPECT_EQ(damaged[0].id, "b");
    EXPECT_EQ(damaged[1].id, "a");
    EXPECT_TRUE(rules::decodeFriendList("").empty());
}

// Reading stops at the first character that is not part of the number, and a text without a
// leading number gives 0. Values outside the int range stop at its nearest end instead of
// wrapping.
TEST(Numbers, ParsedWithoutThrowing) {
    EXPECT_EQ(rules::parseInt("42"), 42);
    EXPECT_EQ(rules::parseInt("-7x"), -7);
    EXPECT_EQ(rules::parseInt("abc"), 0);
    EXPECT_EQ(rules::parseInt(""), 0);
    EXPECT_EQ(rules::parseInt("99999999999999999999"), 2147483647);
    EXPECT_EQ(rules::parseInt("-99999999999999999999"), -2147483647 - 1);
}

TEST(MissionProgressText, ThreeNumbersOrZeros) {
    struct Case {
        const char* text;
        int counter;
        int notified;
        int status;
    };
    // The text holds the plain count and the record three times that: 201 becomes 603. Anything
    // but exactly three parts gives zeros throughout, with no partial reading. A huge count stops
    // at 715827882, the largest number whose triple, 2147483646, still fits an int.
    const Case cases[] = {
        {"0|0|0", 0, 0, 0},      {"201|1|1", 603, 1, 1}, {"5|1", 0, 0, 0},
        {"5|1|2|7", 0, 0, 0},    {"", 0, 0, 0},          {"x|y|z", 0, 0, 0},
        {"999999999999|1|2", 715827882 * 3, 1, 2},
    };
    for (const auto& c : cases) {
        const StructMissionType r = MissionController::parseProgress(c.text, 4, 2);
        // Fruit type and level come from the arguments, not from the text, so they are set even
        // when the text is unusable.
        EXPECT_EQ(r.fruitType, 4);
        EXPECT_EQ(r.level, 2);
        EXPECT_EQ(r.counter, c.counter) << c.text;
        EXPECT_EQ(r.notified, c.notified) << c.text;
        EXPECT_EQ(r.status, c.status) << c.text;
    }
    // Writing divides the counter by three again, so 603 goes back to the 201 that the parser
    // reads.
    StructMissionType r;
    r.counter = 603;
    r.notified = 1;
    r.status = 2;
    EXPECT_EQ(MissionController::formatProgress(r), "201|1|2");
}

TEST(LevelTexts, PointAndNumberLists) {
    using levels::parseNumberList;
    using levels::parsePointList;
    // In a point list each digit is one coordinate and the digits are taken in pairs, so "12" is
    // the point 1, 2 even without a comma. In a number list the commas separate, and "12" is
    // twelve. Both end at the first dot and ignore what follows, but also accept a text that has
    // no dot.
    EXPECT_EQ(parsePointList("3,4,5,6."), (std::vector<LevelPoint>{{3, 4}, {5, 6}}));
    EXPECT_TRUE(parsePointList(".").empty());
    EXPECT_TRUE(parsePointList("").empty());
    EXPECT_EQ(parsePointList("1,2.3,4."), (std::vector<LevelPoint>{{1, 2}}));
    EXPECT_EQ(parsePointList("1,2,3"), (std::vector<LevelPoint>{{1, 2}}));  // unfinished pair dropped
    EXPECT_EQ(parsePointList("12"), (std::vector<LevelPoint>{{1, 2}}));
    EXPECT_EQ(parseNumberList("12,0,7."), (std::vector<int>{12, 0, 7}));
    EXPECT_EQ(parseNumberList("12,7"), (std::vector<int>{12, 7}));
    EXPECT_TRUE(parseNumberList(".").empty());
    EXPECT_EQ(parseNumberList("5.9,9."), (std::vector<int>{5}));
}

// Gives the nested braces in the test a definite type to convert to; without it the lists of pairs
// would have nothing to be deduced from.
levels::ObjectProperties object(std::initializer_list<std::pair<const std::string, std::string>> p) { return p; }

TEST(LevelRecord, BuiltFromTheObjectsInOrder) {
    // Objects are told apart by their name. The total score goes into its own field, the nameless
    // object is skipped, and score, task and bee become tasks in the order they stand here, so six
    // objects give three tasks.
    const std::vector<levels::ObjectProperties> objects = {
        object({{"name", "totalscore"}, {"quantity", "5000"}}),
        object({{"name", "score"}, {"quantity", "1000"}, {"type", "0"}}),
        object({{"name", "task"}, {"quantity", "30"}, {"type", "12"}, {"type_task", "3"}}),
        object({{"name", "bee"}, {"quantity", "2"}, {"type", "1"}}),
        object({{"name", ""}, {"quantity", "99"}}),
        object({{"name", "info_game"}, {"animal", "2"}, {"new_unlock", "7"}, {"focus1", "1,2."}, {"focus2", "."},
                {"swap1", "1,2,1,3."}, {"swap2", "."}, {"limit", "5."}, {"unlock", "1,2."}, {"drop", ""},
                {"background", ""}, {"type", "1,2,3."}, {"moves", "25"}}),
    };
    const StructInformationGamePlay r = levels::buildRecord(objects, 4);
    EXPECT_FALSE(r.isDefault);
    EXPECT_EQ(r.totalScore, 5000);
    ASSERT_EQ(r.tasks.size(), 3u);
    EXPECT_EQ(r.tasks[0].kind, 1);
    EXPECT_EQ(r.tasks[0].quantity, 1000);
    // The kind is not the raw type_task value: 3 in the object comes out as 5. A score gives kind
    // 1 and a bee kind 0.
    EXPECT_EQ(r.tasks[1].kind, 5);
    EXPECT_EQ(r.tasks[1].quantity, 30);
    EXPECT_EQ(r.tasks[1].type, 12);
    EXPECT_EQ(r.tasks[2].kind, 0);
    EXPECT_EQ(r.tasks[2].type, 1);
    for (const auto& t : r.tasks) EXPECT_EQ(t.progress, 0);
    EXPECT_EQ(r.animal, 2);
    EXPECT_EQ(r.newUnlock, 7);
    // The object's background is empty, so the second argument of buildRecord fills in. The bare
    // record further down names 3 itself and keeps it over the argument 1.
    EXPECT_EQ(r.background, 4);
    // A second focus list that holds only a dot brings the count down to 1. In the bare record
    // below, where neither focus list is given, the count is 2.
    EXPECT_EQ(r.focusCount, 1);
    EXPECT_EQ(r.focus[0], (std::vector<LevelPoint>{{1, 2}}));
    EXPECT_TRUE(r.focus[1].empty());
    EXPECT_EQ(r.swap[0], (std::vector<LevelPoint>{{1, 2}, {1, 3}}));
    EXPECT_EQ(r.type, (std::vector<int>{1, 2, 3}));
    // The text gives one limit only; the list is filled up with zeros to three entries, as many as
    // type has here.
    EXPECT_EQ(r.limit, (std::vector<int>{5, 0, 0}));
    EXPECT_EQ(r.unlock, (std::vector<int>{1, 2}));
    EXPECT_TRUE(r.drop.empty());
    EXPECT_EQ(r.moves, 25);

    // Properties that are absent read as zero, yet the record counts as built. Only a record that
    // was merely constructed has isDefault set, so that flag, not empty fields, tells the two
    // apart.
    const StructInformationGamePlay bare = levels::buildRecord({object({{"name", "info_game"}, {"background", "3"}})}, 1);
    EXPECT_FALSE(bare.isDefault);
    EXPECT_EQ(bare.totalScore, 0);
    EXPECT_EQ(bare.newUnlock, 0);
    EXPECT_EQ(bare.background, 3);
    EXPECT_EQ(bare.focusCount, 2);
    EXPECT_TRUE(StructInformationGamePlay().isDefault);
}

}  // namespace
