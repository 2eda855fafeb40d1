// The game's view of the director: a smoothed frame rate and a scene pop that fades out.
#pragma once

namespace engine {
class Director;
}

class WDirector {
public:
    static engine::Director* getInstance();

    // Frames per second over an interval smoothed as 0.1 x this frame's + 0.9 x the previous
    // smoothed one; each call takes the director's last frame interval as this frame's.
    static float getFps();
    // The same step over a given interval (the frame's when called through getFps).
    static float smoothFps(float interval);
    // Starts the smoothing again from the director's target interval.
    static void resetFps();
    // Fades the running scene out over 1 s, pops it, and 0.49 s later gives its pooled nodes back.
    static void popSceneCustom();
};
