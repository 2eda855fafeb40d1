// The number of the frame being run, for logs that record when something happened.
#pragma once

namespace engine {

long long currentFrameNumber();

}  // namespace engine
