// Runs a piece of a test on a thread with a small stack, so that a reader which recursed with
// the depth of its input crashes the test program instead of passing on the main thread's
// larger stack.
#pragma once

#include <cstddef>
#include <functional>

namespace testsupport {

constexpr std::size_t kSmallStackBytes = 1024 * 1024;

// Runs `work` on a new thread with a stack of `stackBytes` and waits for it. False, with
// nothing run, when the thread cannot be made.
bool runOnSmallStack(const std::function<void()>& work, std::size_t stackBytes = kSmallStackBytes);

}  // namespace testsupport
