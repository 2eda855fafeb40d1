/*
 * Reads the director's total frame count as a signed number.
 */
#include "engine/app/FrameCounter.h"

#include "engine/core/Director.h"

namespace engine {

long long currentFrameNumber() { return static_cast<long long>(Director::getInstance()->getTotalFrames()); }

}  // namespace engine
