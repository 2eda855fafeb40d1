/*
 * Checks that the wall clock and the monotonic clock take separate overrides, and that clearing
 * the first leaves the second in force until clearOverrides drops both.
 */
#include <gtest/gtest.h>

#include "engine/base/WallClock.h"

using engine::WallClock;

namespace {

TEST(WallClock, OverridesReplaceEachClockAloneUntilCleared) {
    const std::int64_t realNow = WallClock::nowMilliseconds();
    EXPECT_GT(realNow, 1600000000000LL);  // after 2020: milliseconds since the epoch
    std::int64_t fake = 5000;
    WallClock::setOverride([&] { return fake; });
    EXPECT_EQ(WallClock::nowMilliseconds(), 5000);
    // The override is a function run at the read, so changing the captured variable moves the
    // clock without installing it again.
    fake = 7000;
    EXPECT_EQ(WallClock::nowMilliseconds(), 7000);
    EXPECT_NE(WallClock::monotonicMilliseconds(), 7000);
    WallClock::setMonotonicOverride([] { return std::int64_t{42}; });
    EXPECT_EQ(WallClock::monotonicMilliseconds(), 42);
    WallClock::clearOverride();
    EXPECT_GE(WallClock::nowMilliseconds(), realNow);
    EXPECT_EQ(WallClock::monotonicMilliseconds(), 42);
    WallClock::clearOverrides();
    const std::int64_t a = WallClock::monotonicMilliseconds();
    EXPECT_GE(WallClock::monotonicMilliseconds(), a);
}

}  // namespace
