#include "engine/base/Log.h"

#include <cstdio>
#include <cstdlib>

namespace fuzzing {

// Declared in FuzzSupport.h, which wants the target's size bound.
[[noreturn]] void failCheck(const char* what, const char* file, int line);

void failCheck(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
    std::abort();
}

namespace {

// Readers log one line per refused input; at thousands of inputs a second that drowns the
// fuzzer's own report, so the engine's log goes nowhere in the targets.
struct QuietLog {
    QuietLog() {
        engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
    }
} quietLog;

}  // namespace

}  // namespace fuzzing
