#include "engine/app/FrameCounter.h"

namespace engine {

long long currentFrameNumber() { return 0; }

}  // namespace engine
