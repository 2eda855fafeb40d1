/*
 * Turns raw 32-bit draws into bounded integers; every draw passes through nextRaw(), so a scripted
 * source steers uniformInt() too.
 */
#include "engine/base/Random.h"

namespace engine {

Random& Random::shared() {
    static Random instance;
    return instance;
}

void Random::seed(std::uint32_t value) {
    engine_.seed(value);
    seeded_ = true;
}

std::uint32_t Random::nextRaw() {
    // Comes before the seeding check, so scripted draws neither seed nor advance the engine.
    if (rawSource_) return rawSource_();
    if (!seeded_) {
        std::random_device device;
        seed(device());
    }
    return static_cast<std::uint32_t>(engine_());
}

int Random::uniformInt(int min, int max) {
    const std::uint32_t n = static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min) + 1u;
    if (n == 0) return static_cast<int>(nextRaw());
    // For 1 to 6, n is 6, s is 715827882 and limit is 4294967292. The top four raws are redrawn,
    // and raw 715827882 gives 1 + 1 = 2.
    const std::uint32_t s = 0xFFFFFFFFu / n;
    const std::uint32_t limit = n * s;
    std::uint32_t raw = nextRaw();
    while (raw >= limit) raw = nextRaw();
    return static_cast<int>(static_cast<std::uint32_t>(min) + raw / s);
}

void Random::setRawSourceForTests(std::function<std::uint32_t()> source) {
    rawSource_ = std::move(source);
}

}  // namespace engine
