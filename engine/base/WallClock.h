// Wall-clock and steady time in milliseconds, each overridable so that tests set the time.
// The frame clock of the director is separate and never reads these overrides.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class WallClock {
public:
    using Source = std::function<std::int64_t()>;

    // Milliseconds since the epoch from the system clock (or the override).
    static std::int64_t nowMilliseconds();
    // Milliseconds of a steady clock with an arbitrary origin (or the override).
    static std::int64_t monotonicMilliseconds();

    static void setOverride(Source source);
    static void clearOverride();
    static void setMonotonicOverride(Source source);
    static void clearMonotonicOverride();
    // Both overrides off.
    static void clearOverrides();
};

}  // namespace engine
