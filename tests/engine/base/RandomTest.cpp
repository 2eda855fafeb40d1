/*
 * Pins the output of the shared generator so that seeded sequences stay reproducible. Some tests
 * seed it and compare fixed draws, while others script the raw 32-bit source to reach particular
 * branches of uniformInt.
 */
#include <deque>

#include <gtest/gtest.h>

#include "engine/base/Random.h"

using engine::Random;

namespace {

class RandomTest : public ::testing::Test {
protected:
    // Scripted sources may refer to locals of a test body, so none may stay installed once that
    // test has ended.
    void TearDown() override { Random::shared().setRawSourceForTests(nullptr); }
};

TEST_F(RandomTest, MatchesTheStandardMersenneTwister) {
    Random& random = Random::shared();
    // 5489 is the default seed of the standard mt19937, and the C++ standard fixes its 10000th
    // output at 4123659995.
    random.seed(5489u);
    EXPECT_EQ(random.nextRaw(), 3499211612u);
    random.seed(5489u);
    std::uint32_t value = 0;
    for (int i = 0; i < 10000; ++i) value = random.nextRaw();
    EXPECT_EQ(value, 4123659995u);
}

TEST_F(RandomTest, UniformIntRejectsRawValuesAboveTheLastFullBucket) {
    // For [0, 5]: n = 6, s = 715827882, n * s = 4294967292; raws from there up are drawn again.
    std::deque<std::uint32_t> raws = {4294967292u, 4294967295u, 715827881u, 715827882u, 4294967291u};
    int draws = 0;
    Random& random = Random::shared();
    random.setRawSourceForTests([&] {
        ++draws;
        // Five raws are scripted for exactly five draws; calling front on the empty deque would be
        // undefined.
        const std::uint32_t v = raws.front();
        raws.pop_front();
        return v;
    });
    EXPECT_EQ(random.uniformInt(0, 5), 0);  // two rejected, then 715827881 / s = 0
    EXPECT_EQ(draws, 3);
    // 715827882 / s = 1, the first raw of the second bucket.
    EXPECT_EQ(random.uniformInt(0, 5), 1);
    EXPECT_EQ(random.uniformInt(0, 5), 5);  // the largest accepted raw
    EXPECT_EQ(draws, 5);
}

TEST_F(RandomTest, FullRangeReturnsTheRawValue) {
    Random& random = Random::shared();
    random.setRawSourceForTests([] { return 4000000000u; });
    // The full range has 2^32 values, a count that wraps to 0 in 32 bits, so it needs its own
    // path. The raw bits are taken as signed: 4000000000 becomes -294967296.
    EXPECT_EQ(random.uniformInt(INT32_MIN, INT32_MAX), static_cast<int>(4000000000u));
    random.setRawSourceForTests([] { return 17u; });
    EXPECT_EQ(random.uniformInt(INT32_MIN, INT32_MAX), 17);
}

TEST_F(RandomTest, SeededDrawsAreFixed) {
    struct Case {
        std::uint32_t seed;
        int min;
        int max;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {5489u, 0, 5, {4, 0, 5, 5, 0}},
        {1u, 1, 9, {4, 9, 7, 9, 1}},
        {42u, -100, 100, {-25, 60, 91, -64, 47}},
        {12345u, 0, 0, {0, 0, 0, 0, 0}},
        {7u, 1, 6, {1, 2, 5, 2, 3}},
        {2015u, 0, 1000000, {737761, 631708, 517688, 273520, 884388}},
    };
    Random& random = Random::shared();
    for (const Case& c : cases) {
        // Reseeding makes each row independent of the rows before it.
        random.seed(c.seed);
        std::vector<int> got;
        for (std::size_t i = 0; i < c.expected.size(); ++i) got.push_back(random.uniformInt(c.min, c.max));
        EXPECT_EQ(got, c.expected) << "seed " << c.seed;
    }
}

}  // namespace
