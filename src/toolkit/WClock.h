// Wall-clock time in milliseconds, durations split into calendar fields, and a small alarm
// that measures elapsed time. The clock is the time of day (not monotonic) on purpose: the
// lives countdown must survive restarts of the process.
#pragma once

#include <ctime>

struct ClockTime {
    int seconds = 0;
    int minutes = 0;
    int hours = 0;
    int days = 0;
    int years = 0;  // of 365 days
};

class WClock {
public:
    // No time-zone override.
    static constexpr int NO_TIME_ZONE = -99;

    // Starts the alarm.
    WClock();

    // Milliseconds since the epoch, as a signed 64-bit value.
    static long long getNowTimeMilisecond();
    // Truncates `ms` to an integer, then splits it; negative values give negative fields.
    static ClockTime convertToTime(const double& ms);

    void startAlarm();
    double getElapsedMilisecond() const;
    // Whole seconds since the alarm started.
    long long getElapsed() const;

    // The local calendar time now.
    std::tm getTimeNow() const;
    void setTimeZoneCustom(int hours) { timeZone_ = hours; }
    // The override, else the local offset from UTC in whole hours, read from the local hour one
    // day after the epoch (so half-hour zones and daylight saving are not reflected).
    int getTimeZone() const;
    // The calendar time of `seconds` shifted by the time zone, read as UTC.
    std::tm convertIntToTime(long long seconds) const;

private:
    long long alarmSeconds_ = 0;
    long long alarmMicroseconds_ = 0;
    int timeZone_ = NO_TIME_ZONE;
};
