// The desktop host's run: sets up the file layer and the headless GL view as the Android
// activity would, then steps the director at a fixed 1/60 s and feeds scripted touches.
#pragma once

#include "desktop/HostOptions.h"
#include "desktop/TouchScript.h"

#include <vector>

namespace desktop {

class DesktopHost {
public:
    static constexpr double kFrameTime = 1.0 / 60.0;

    DesktopHost(const HostOptions& options, std::vector<ScriptedTouch> touches);

    // Runs until the frame or time budget is spent; returns the process exit code.
    int run();

    // The two halves of run(), for tests: set the engine up, then step `frames` frames.
    void start();
    void advance(int frames);
    // Frames the options ask for (--seconds wins over --frames).
    int frameBudget() const;

    int framesRun() const { return framesRun_; }
    int touchesSent() const { return touchesSent_; }

private:
    void feedTouchesUpTo(double time);

    HostOptions options_;
    std::vector<ScriptedTouch> touches_;
    std::size_t nextTouch_ = 0;
    int framesRun_ = 0;
    int touchesSent_ = 0;
};

}  // namespace desktop
