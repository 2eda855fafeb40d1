// Runs a function later on the GL thread, or at once on a system thread of its own. Code run on
// a system thread must not touch game state or the engine: everything else runs on the GL thread
// without locks.
#pragma once

#include <functional>

class WThread {
public:
    // In the posted-functions phase of the next frame.
    void runOnUIThread(std::function<void()> fn);
    // Despite the name: a new detached system thread running its own copy of `fn`. Nothing waits
    // for it, so calling again or destroying this object is always safe.
    void runOnGLThread(std::function<void()> fn);

private:
    std::function<void()> func;
};
