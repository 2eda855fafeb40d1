/*
 * Takes the current time in milliseconds from the engine's wall clock and derives elapsed time and
 * calendar fields from it. The constructor starts the alarm, so the elapsed getters have a
 * starting point at once, and a later startAlarm moves it. A custom time zone reaches
 * convertIntToTime through getTimeZone but leaves getTimeNow on the system's zone.
 */
#include "toolkit/WClock.h"

#include <cstdint>

#include "engine/base/WallClock.h"

WClock::WClock() {
    startAlarm();
}

long long WClock::getNowTimeMilisecond() {
    return static_cast<long long>(engine::WallClock::nowMilliseconds());
}

ClockTime WClock::convertToTime(const double& ms) {
    const auto n = static_cast<std::int64_t>(ms);
    ClockTime t;
    t.seconds = static_cast<int>(n / 1000 % 60);
    t.minutes = static_cast<int>(n / 60000 % 60);
    t.hours = static_cast<int>(n / 3600000 % 24);
    // Days wrap at 365 to agree with the years below: 31536000000 ms gives 0 days and 1 year.
    t.days = static_cast<int>(n / 86400000 % 365);
    t.years = static_cast<int>(n / 31536000000LL);
    return t;
}

void WClock::startAlarm() {
    const long long now = getNowTimeMilisecond();
    // 12345 ms is kept as 12 s and 345000 µs, which getElapsedMilisecond joins back to 12345.
    alarmSeconds_ = now / 1000;
    alarmMicroseconds_ = now % 1000 * 1000;
}

double WClock::getElapsedMilisecond() const {
    const long long startMs = alarmSeconds_ * 1000 + alarmMicroseconds_ / 1000;
    return static_cast<double>(getNowTimeMilisecond() - startMs);
}

long long WClock::getElapsed() const {
    return static_cast<long long>(getElapsedMilisecond()) / 1000;
}

std::tm WClock::getTimeNow() const {
    const std::time_t now = static_cast<std::time_t>(getNowTimeMilisecond() / 1000);
    std::tm out{};
    localtime_r(&now, &out);
    return out;
}

int WClock::getTimeZone() const {
    if (timeZone_ != NO_TIME_ZONE) return timeZone_;
    // At UTC-5 this moment is 19:00 on the 1st, giving 19 - 24 = -5; at UTC+9 it is 09:00 on the
    // 2nd, giving 9.
    const std::time_t oneDay = 86400;
    std::tm local{};
    localtime_r(&oneDay, &local);
    // Still on the first day of the epoch: the zone lies west of UTC.
    return local.tm_mday == 1 ? local.tm_hour - 24 : local.tm_hour;
}

std::tm WClock::convertIntToTime(long long seconds) const {
    // The zone is added here, so the split must use gmtime_r; localtime_r would shift the time a
    // second time.
    const std::time_t shifted = static_cast<std::time_t>(seconds + static_cast<long long>(getTimeZone()) * 3600);
    std::tm out{};
    gmtime_r(&shifted, &out);
    return out;
}
