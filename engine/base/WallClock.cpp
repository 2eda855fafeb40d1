/*
 * Serves both clocks from the standard library unless a replacement source is installed for that
 * clock. One mutex guards both sources, and it stays locked while a source runs, so a source must
 * not call back into this class.
 */
#include "engine/base/WallClock.h"

#include <chrono>
#include <mutex>

namespace engine {
namespace {

struct Overrides {
    std::mutex mutex;
    WallClock::Source now;
    WallClock::Source monotonic;
};

// Built on first use, so the clocks also work during static initialisation.
Overrides& overrides() {
    static Overrides instance;
    return instance;
}

}  // namespace

std::int64_t WallClock::nowMilliseconds() {
    {
        std::lock_guard<std::mutex> lock(overrides().mutex);
        if (overrides().now) return overrides().now();
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t WallClock::monotonicMilliseconds() {
    {
        std::lock_guard<std::mutex> lock(overrides().mutex);
        if (overrides().monotonic) return overrides().monotonic();
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void WallClock::setOverride(Source source) {
    std::lock_guard<std::mutex> lock(overrides().mutex);
    overrides().now = std::move(source);
}

void WallClock::clearOverride() {
    // A null source makes an empty function, which the readers test as "no override".
    setOverride(nullptr);
}

void WallClock::setMonotonicOverride(Source source) {
    std::lock_guard<std::mutex> lock(overrides().mutex);
    overrides().monotonic = std::move(source);
}

void WallClock::clearMonotonicOverride() {
    setMonotonicOverride(nullptr);
}

// The lock is taken once per clock, so another thread may briefly see only the first override
// removed.
void WallClock::clearOverrides() {
    clearOverride();
    clearMonotonicOverride();
}

}  // namespace engine
