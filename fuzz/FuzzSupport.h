// What every fuzz target shares: its input as text, its size bound, and a check that stops the
// run (libFuzzer keeps the input that made the process abort). Included by targets only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#ifndef GAME_FUZZ_MAX_LEN
#error "GAME_FUZZ_MAX_LEN comes from the target's entry in fuzz/CMakeLists.txt"
#endif

namespace fuzzing {

// Larger inputs are returned from at once: the readers' own bounds are tested by the unit
// tests, and small inputs keep the executions per second high.
constexpr std::size_t kMaxInput = GAME_FUZZ_MAX_LEN;

inline bool tooLarge(std::size_t size) { return size > kMaxInput; }

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Prints what failed and aborts, so that the fuzzer saves the input as a crash.
[[noreturn]] void failCheck(const char* what, const char* file, int line);

}  // namespace fuzzing

#define FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : ::fuzzing::failCheck(#condition, __FILE__, __LINE__))
