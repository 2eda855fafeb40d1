// The game's shared random engine: a 32-bit Mersenne Twister (same output as std::mt19937)
// with one fixed rule for bounded integers, so draws are identical on every standard library.
#pragma once

#include <cstdint>
#include <functional>
#include <random>

namespace engine {

class Random {
public:
    static Random& shared();

    // Until seed() is called, the first draw seeds the engine from the system's random device.
    void seed(std::uint32_t value);
    std::uint32_t nextRaw();
    // Uniform in [min, max] by rejection: n = max - min + 1 in unsigned 32-bit arithmetic;
    // n == 0 (the full range) gives the raw value; otherwise s = (2^32 - 1) / n, raws at or
    // above n * s are drawn again, and the result is min + raw / s.
    int uniformInt(int min, int max);

    // Replaces the generator's output with scripted raw values (empty restores it).
    void setRawSourceForTests(std::function<std::uint32_t()> source);

private:
    std::mt19937 engine_;
    bool seeded_ = false;
    std::function<std::uint32_t()> rawSource_;
};

}  // namespace engine
