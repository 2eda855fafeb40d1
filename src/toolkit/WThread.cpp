/*
 * Hands a function to the engine's scheduler or to a detached thread; an empty one is dropped,
 * since calling it would throw.
 */
#include "toolkit/WThread.h"

#include <thread>

#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"

void WThread::runOnUIThread(std::function<void()> fn) {
    if (!fn) return;
    engine::Director::getInstance()->getScheduler()->postToGLThread(std::move(fn));
}

void WThread::runOnGLThread(std::function<void()> fn) {
    func = fn;
    if (!fn) return;
    std::thread([copy = std::move(fn)] { copy(); }).detach();
}
