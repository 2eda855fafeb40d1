// The engine's singleton: owns the scheduler, action manager, event dispatcher and renderer,
// holds the GL view and the running scene, and runs the fixed-order frame.
//
// Frame order of step(dt): 1 actions, 2 per-frame updates, 3 timers, 4 posted functions,
// 5 visit and render, 6 autorelease drain. Touches and host calls arrive between frames.
//
// Usage: nothing runs by itself; a test or the desktop host drives the frames, so a run with the
// same input is the same every time.
//   Director* director = Director::getInstance();
//   director->setGLView(GLView::create("desktop"));
//   director->runScene(Scene::create());
//   for (int frame = 0; frame < 60; ++frame) director->step(1.0f / 60);  // one second of game
//   director->getScheduler()->postToGLThread(work);  // from any thread: runs in the next step
#pragma once

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/GLThread.h"
#include "engine/math/Mat4.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

// Bits of the GL context the application asks for.
struct GLContextAttributes {
    int red = 8;
    int green = 8;
    int blue = 8;
    int alpha = 8;
    int depth = 24;
    int stencil = 8;
    bool operator==(const GLContextAttributes& o) const {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha && depth == o.depth &&
               stencil == o.stencil;
    }
};

class Director {
public:
    // Created on first use; the creating thread becomes the GL thread.
    static Director* getInstance();

    void setGLView(GLView* view);
    GLView* getGLView() const { return glView_.get(); }
    static void setGLContextAttributes(const GLContextAttributes& attributes);
    static GLContextAttributes getGLContextAttributes();

    void setShowFrameStats(bool show) { showFrameStats_ = show; }
    bool isShowFrameStats() const { return showFrameStats_; }
    // The host's pacing target (1/60 s by default).
    void setFrameInterval(double seconds) { frameInterval_ = seconds; }
    double getFrameInterval() const { return frameInterval_; }
    // Only 1 is supported; any other value is logged and ignored.
    void setContentScaleFactor(float factor);
    float getContentScaleFactor() const { return 1.0f; }

    // The design size (the frame size until a design resolution is set); zero without a view.
    Size getWindowSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Vec2 viewToGL(const Vec2& viewPoint) const;
    Vec2 glToView(const Vec2& glPoint) const;

    // Retains the scene and enters it at once; the running scene (the top of the stack) is
    // exited and released first, the scenes under it stay.
    void runScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_.get(); }
    // The scene stack: the pushed scene becomes the running one and the one under it exits
    // (it stays retained); a pop exits and releases the running scene and enters the one below.
    // Popping the last scene does nothing but log.
    void pushScene(Scene* scene);
    void popScene();
    // Scenes held, the running one included.
    std::size_t getSceneCount() const { return below_.size() + (runningScene_ ? 1 : 0); }

    // The frame loop's scheduler (Scheduler::getMain()), which the director steps.
    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    Renderer* getRenderer() const { return renderer_.get(); }
    // The process-wide texture cache (engine/image/TextureCache.h).
    TextureCache* getTextureCache() const;

    // One frame with frame time dt (see the frame order above). Returns false and does nothing
    // while the frame loop is stopped; the first frame after a restart has dt 0.
    bool step(float dt);
    // Real-time form for the desktop host: dt from the steady clock (0 on the first frame and
    // after a restart).
    bool mainLoop();
    void stopFrameLoop();
    void startFrameLoop();
    bool isFrameLoopRunning() const { return frameLoopRunning_; }
    // Ends the run: stops the frame loop, exits and cleans up the running scene (its actions,
    // schedules and touch listeners go with it) and releases it, and every scene under it. Between frames the pending
    // autoreleases are drained too; called from inside a frame, that frame's drain does it.
    // The GL view, the managers and the counters stay.
    void end();

    float getDeltaTime() const { return deltaTime_; }
    std::uint64_t getTotalFrames() const { return totalFrames_; }
    double getTotalTime() const { return totalTime_; }

    // Model-view stack used while visiting.
    void pushModelView();
    void loadModelView(const Mat4& matrix);
    void popModelView();
    const Mat4& getModelView() const { return modelViewStack_.back(); }

    bool isGLThread() const { return engine::isGLThread(); }

    // Back to the state of a fresh process: no scene, no view, empty managers and queues,
    // counters at zero, frame loop running; the calling thread becomes the GL thread.
    void resetForTests();

private:
    Director();
    // Exits, cleans up and releases the running scene, if any.
    void releaseRunningScene();
    // The same for the running scene and every stacked one under it, top first.
    void releaseAllScenes();

    Scheduler* const scheduler_;  // not owned: the ground floor keeps it for the whole run
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<Renderer> renderer_;
    RefPtr<GLView> glView_;
    RefPtr<Scene> runningScene_;
    // Scenes under the running one, the lowest first; each has exited.
    std::vector<RefPtr<Scene>> below_;
    std::vector<Mat4> modelViewStack_;
    bool showFrameStats_ = false;
    double frameInterval_ = 1.0 / 60.0;
    bool frameLoopRunning_ = true;
    bool nextFrameHasZeroDelta_ = false;
    bool mainLoopClockValid_ = false;
    bool inStep_ = false;
    std::int64_t mainLoopLastMicros_ = 0;
    float deltaTime_ = 0.0f;
    std::uint64_t totalFrames_ = 0;
    double totalTime_ = 0.0;
};

}  // namespace engine
