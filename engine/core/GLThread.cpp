/*
 * Remembers one thread id in an atomic that isGLThread() compares with the caller's.
 */
#include "engine/core/GLThread.h"

#include <atomic>
#include <cstdlib>
#include <thread>

#include "engine/base/Log.h"

namespace engine {
namespace {

std::atomic<std::thread::id>& glThread() {
    // Initialised on the first call, so whichever function here runs first fixes the starting id.
    static std::atomic<std::thread::id> id{std::this_thread::get_id()};
    return id;
}

}  // namespace

bool isGLThread() {
    return glThread().load() == std::this_thread::get_id();
}

void claimGLThread() {
    glThread().store(std::this_thread::get_id());
}

// With NDEBUG defined this checks nothing.
void assertGLThread(const char* where) {
#ifndef NDEBUG
    if (!isGLThread()) {
        logAt(LogLevel::Error, "engine", "%s called off the GL thread", where);
        std::abort();
    }
#else
    (void)where;
#endif
}

}  // namespace engine
