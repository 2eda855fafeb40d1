/*
 * Holds one process-wide atomic number; relaxed order suffices because no other data is published
 * through it.
 */
#include "engine/core/FrameCounter.h"

#include <atomic>

namespace engine {
namespace {

std::atomic<long long> frameNumber{0};

}  // namespace

long long currentFrameNumber() {
    return frameNumber.load(std::memory_order_relaxed);
}

void setCurrentFrameNumber(long long frame) {
    frameNumber.store(frame, std::memory_order_relaxed);
}

}  // namespace engine
