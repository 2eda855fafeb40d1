// The number of the frame being run, for logs that record when something happened. The
// director sets it as each frame starts; it lives beside the scheduler so that the services can
// read it without reaching up to the director. Readable from any thread.
#pragma once

namespace engine {

long long currentFrameNumber();
// The director's: the number of the frame it starts (0 before the first and after a reset).
void setCurrentFrameNumber(long long frame);

}  // namespace engine
