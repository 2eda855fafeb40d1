/*
 * Checks reading the current time, splitting durations, measuring elapsed time and converting to
 * calendar time, all without depending on the real clock or the machine's time zone. The ClockTest
 * fixture replaces the wall clock with a fixed value, and TimeZoneScope swaps the process time
 * zone for the length of a block. Both change process-wide state, so each puts it back when its
 * test or block ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/base/WallClock.h"
#include "toolkit/WClock.h"

namespace {

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { engine::WallClock::clearOverrides(); }
    void setNow(long long ms) {
        engine::WallClock::setOverride([ms] { return static_cast<std::int64_t>(ms); });
    }
};

TEST_F(ClockTest, NowKeepsAllSixtyFourBits) {
    // Cut to 32 bits this value would read 12345, so a narrowing anywhere on the way shows up.
    const long long now = (1LL << 32) + 12345;
    setNow(now);
    EXPECT_EQ(WClock::getNowTimeMilisecond(), now);
    setNow(1798675200123LL);
    EXPECT_EQ(WClock::getNowTimeMilisecond(), 1798675200123LL);
}

TEST(ClockConvert, SplitsDurations) {
    struct Case {
        double ms;
        ClockTime want;
    };
    // Expected fields run from seconds up to years. A year is a flat 365 days with no leap days,
    // so 3 * 31536000000 ms is exactly 3 years, and the extra 59999 ms truncate to 59 seconds.
    const Case cases[] = {
        {86400000.0 + 3600000.0 + 60000.0 + 1000.0, {1, 1, 1, 1, 0}},
        {365.0 * 86400000.0, {0, 0, 0, 0, 1}},
        {0.0, {0, 0, 0, 0, 0}},
        {2147483648.0 + 999.9, {24, 31, 20, 24, 0}},  // 2^31 ms + 999.9 truncated: 24 d 20:31:24
        {3.0 * 31536000000.0 + 59999.0, {59, 0, 0, 0, 3}},
    };
    for (const Case& c : cases) {
        const ClockTime t = WClock::convertToTime(c.ms);
        EXPECT_EQ(t.seconds, c.want.seconds) << c.ms;
        EXPECT_EQ(t.minutes, c.want.minutes) << c.ms;
        EXPECT_EQ(t.hours, c.want.hours) << c.ms;
        EXPECT_EQ(t.days, c.want.days) << c.ms;
        EXPECT_EQ(t.years, c.want.years) << c.ms;
    }
}

TEST_F(ClockTest, AlarmMeasuresElapsedTime) {
    setNow(5000000000123LL);
    // Construction already starts the measurement; startAlarm below moves the starting point to
    // the current time.
    WClock clock;
    setNow(5000000000123LL + 2750);
    EXPECT_DOUBLE_EQ(clock.getElapsedMilisecond(), 2750.0);
    // Whole seconds are truncated, not rounded: 2750 ms gives 2, and 61999 ms later gives 61.
    EXPECT_EQ(clock.getElapsed(), 2);
    clock.startAlarm();
    setNow(5000000000123LL + 2750 + 61999);
    EXPECT_EQ(clock.getElapsed(), 61);
}

// Sets the process time zone for one test and puts it back.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            had_ = true;
            // The value is copied because setenv may invalidate the pointer that getenv returned.
            old_ = old;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZoneScope() {
        // A variable that was absent must be removed again, since an empty TZ does not mean the
        // same as none.
        if (had_) {
            ::setenv("TZ", old_.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    bool had_ = false;
    std::string old_;
};

TEST_F(ClockTest, TimeZoneFromOverrideOrLocalOffset) {
    WClock clock;
    {
        TimeZoneScope zone("UTC-7");  // POSIX sign: seven hours east of UTC
        EXPECT_EQ(clock.getTimeZone(), 7);
    }
    {
        TimeZoneScope zone("UTC+5");
        EXPECT_EQ(clock.getTimeZone(), -5);
    }
    {
        TimeZoneScope zone("UTC0");
        EXPECT_EQ(clock.getTimeZone(), 0);
        clock.setTimeZoneCustom(3);
        EXPECT_EQ(clock.getTimeZone(), 3);
        clock.setTimeZoneCustom(WClock::NO_TIME_ZONE);
        EXPECT_EQ(clock.getTimeZone(), 0);
    }
}

TEST_F(ClockTest, CalendarTimeOfSecondsWithTimeZone) {
    WClock clock;
    clock.setTimeZoneCustom(-5);
    // Five hours back from 03:02 on 1 January 1971 is 22:02 on 31 December 1970; tm counts years
    // from 1900 and months from 0, hence 70 and 11.
    const std::tm t = clock.convertIntToTime(86400LL * 365 + 3 * 3600 + 120);  // 1971-01-01 03:02 UTC
    EXPECT_EQ(t.tm_year, 70);
    EXPECT_EQ(t.tm_mon, 11);
    EXPECT_EQ(t.tm_mday, 31);
    EXPECT_EQ(t.tm_hour, 22);
    EXPECT_EQ(t.tm_min, 2);

    TimeZoneScope zone("UTC-2");
    setNow(86400000LL * 2 + 1000);
    // getTimeNow follows the process zone although the custom -5 is still set: 3 January 00:00:01
    // UTC becomes 02:00:01 two hours east.
    const std::tm local = clock.getTimeNow();
    EXPECT_EQ(local.tm_mday, 3);
    EXPECT_EQ(local.tm_hour, 2);
    EXPECT_EQ(local.tm_sec, 1);
}

}  // namespace
