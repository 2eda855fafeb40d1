// Which thread is the GL thread: the one that runs the frame loop and alone may touch engine
// state. Kept beside the scheduler so that the ground floor can check it without the director.
#pragma once

namespace engine {

// Until the director claims it, the first thread that asks is the GL thread.
bool isGLThread();
// The director's: the calling thread becomes the GL thread (at its start and on a test reset).
void claimGLThread();
// Debug builds abort when engine state is touched off the GL thread.
void assertGLThread(const char* where);

}  // namespace engine
