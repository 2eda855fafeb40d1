/*
 * Drives the game frame by frame and keeps the stack of scenes that the frames draw. A host calls
 * mainLoop, which measures the time and passes it to step, or calls step with a time of its own.
 * step updates actions, schedules and posted work before it visits the scene, so a scene change
 * made by that work is drawn in the same frame. Scene changes happen at once, not at the next
 * frame, so the code holds its own references while callbacks run. Stopping the loop makes later
 * steps return false but does not cut short a frame already under way.
 */
#include "engine/director/Director.h"

#include <chrono>
#include <cstdlib>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/FrameCounter.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Kept outside the director, so the static setter works before the instance exists. Built on first
// use, which avoids depending on the order of static initialisation.
GLContextAttributes& contextAttributes() {
    static GLContextAttributes attributes;
    return attributes;
}

std::int64_t steadyMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Director* Director::getInstance() {
    // Never destroyed: objects released at exit may still reach the managers.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : scheduler_(Scheduler::getMain()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()),
      renderer_(std::make_unique<Renderer>()),
      modelViewStack_(1, Mat4::IDENTITY) {
    claimGLThread();
}

void Director::setGLView(GLView* view) {
    // The view gets the attributes here, before it is stored. The static setter does not contact a
    // view, so attributes should be chosen before this call.
    if (view) view->setContextAttributes(contextAttributes());
    glView_.reset(view);
}

void Director::setGLContextAttributes(const GLContextAttributes& attributes) {
    contextAttributes() = attributes;
}

GLContextAttributes Director::getGLContextAttributes() {
    return contextAttributes();
}

void Director::setContentScaleFactor(float factor) {
    if (factor != 1.0f) log("Director::setContentScaleFactor: only 1 is supported, %g ignored", factor);
}

Size Director::getWindowSize() const {
    return glView_ ? glView_->getDesignResolution() : Size::ZERO;
}

Size Director::getVisibleSize() const {
    return glView_ ? glView_->getVisibleSize() : Size::ZERO;
}

Vec2 Director::getVisibleOrigin() const {
    return glView_ ? glView_->getVisibleOrigin() : Vec2::ZERO;
}

Vec2 Director::viewToGL(const Vec2& viewPoint) const {
    // Without a view there is no scaling to apply, so the point comes back unchanged.
    return glView_ ? glView_->viewToGL(viewPoint) : viewPoint;
}

Vec2 Director::glToView(const Vec2& glPoint) const {
    return glView_ ? glView_->glToView(glPoint) : glPoint;
}

void Director::runScene(Scene* scene) {
    assertGLThread("Director::runScene");
    if (!scene) {
        log("Director::runScene: null scene refused");
        return;
    }
    if (scene == runningScene_.get()) return;
    // Held before the old scene exits, since that exit may drop what was the last other reference
    // to the new one.
    RefPtr<Scene> next(scene);
    if (runningScene_) {
        RefPtr<Scene> previous = std::move(runningScene_);
        if (previous->isRunning()) previous->onExit();
    }
    runningScene_ = next;
    runningScene_->onEnter();
}

void Director::pushScene(Scene* scene) {
    assertGLThread("Director::pushScene");
    if (!scene) {
        log("Director::pushScene: null scene refused");
        return;
    }
    // With nothing running there is no scene to put underneath, so this is a plain run and below_
    // never receives an empty entry from here.
    if (!runningScene_) {
        runScene(scene);
        return;
    }
    if (scene == runningScene_.get()) return;
    RefPtr<Scene> next(scene);
    RefPtr<Scene> under = std::move(runningScene_);
    if (under->isRunning()) under->onExit();
    below_.push_back(std::move(under));
    runningScene_ = next;
    runningScene_->onEnter();
}

void Director::popScene() {
    assertGLThread("Director::popScene");
    if (below_.empty()) {
        log("Director::popScene: no scene under the running one; nothing popped");
        return;
    }
    // The popped scene exits and is cleaned up before the one below enters, so the two are not
    // active together. The check above keeps the last scene running.
    releaseRunningScene();
    runningScene_ = std::move(below_.back());
    below_.pop_back();
    if (!runningScene_->isRunning()) runningScene_->onEnter();
}

bool Director::step(float dt) {
    assertGLThread("Director::step");
    if (!frameLoopRunning_) return false;
    // Applies to one frame after a restart, whatever dt the caller passes; the flag is then
    // cleared. A negative dt also counts as 0, so total time never runs backwards.
    if (nextFrameHasZeroDelta_) {
        dt = 0.0f;
        nextFrameHasZeroDelta_ = false;
    }
    if (dt < 0.0f) dt = 0.0f;
    inStep_ = true;
    deltaTime_ = dt;
    totalTime_ += dt;
    ++totalFrames_;
    // Set before the updates, so callbacks in this frame already see its number; the first frame
    // is 1.
    setCurrentFrameNumber(static_cast<long long>(totalFrames_));

    actionManager_->update(dt);
    scheduler_->updateFrameEntries(dt);
    scheduler_->updateTimers(dt);
    scheduler_->runPostedFunctions();
    if (runningScene_) {
        // The extra reference keeps the scene alive if something called during the visit replaces
        // or ends it. Resetting the matrix stack first discards pushes left over from an earlier
        // frame.
        RefPtr<Scene> scene = runningScene_;
        modelViewStack_.assign(1, Mat4::IDENTITY);
        scene->visit(renderer_.get(), Mat4::IDENTITY, 0);
    }
    renderer_->render();
    // Comes last so that objects autoreleased during the updates or the visit last until rendering
    // is done.
    AutoreleasePool::current().drain();
    inStep_ = false;
    return true;
}

bool Director::mainLoop() {
    const std::int64_t now = steadyMicros();
    float dt = 0.0f;
    // Two calls 16,667 microseconds apart give a dt of about 0.0167 seconds. With no valid earlier
    // reading, dt stays 0.
    if (mainLoopClockValid_) dt = static_cast<float>((now - mainLoopLastMicros_) / 1e6);
    mainLoopLastMicros_ = now;
    mainLoopClockValid_ = true;
    return step(dt);
}

void Director::stopFrameLoop() {
    frameLoopRunning_ = false;
}

void Director::startFrameLoop() {
    if (frameLoopRunning_) return;
    frameLoopRunning_ = true;
    // Both are needed: the flag covers hosts that call step themselves, and the invalid clock
    // keeps mainLoop from counting the pause. Starting a loop that already runs returns earlier
    // and leaves the timing alone.
    nextFrameHasZeroDelta_ = true;
    mainLoopClockValid_ = false;
}

void Director::end() {
    assertGLThread("Director::end");
    stopFrameLoop();
    releaseAllScenes();
    // Inside a frame a caller further up may still use what it just created; the frame drains.
    if (!inStep_) AutoreleasePool::current().drain();
}

void Director::releaseRunningScene() {
    if (!runningScene_) return;
    // The local reference keeps the scene alive through both callbacks, and it is released on
    // return.
    RefPtr<Scene> previous = std::move(runningScene_);
    if (previous->isRunning()) previous->onExit();
    previous->cleanup();
}

void Director::releaseAllScenes() {
    releaseRunningScene();
    while (!below_.empty()) {
        // Taken off the stack before its callbacks run, so they see a stack without it. Scenes
        // covered by pushScene have already exited, so they normally need just the cleanup.
        RefPtr<Scene> scene = std::move(below_.back());
        below_.pop_back();
        if (scene->isRunning()) scene->onExit();
        scene->cleanup();
    }
}

void Director::pushModelView() {
    modelViewStack_.push_back(modelViewStack_.back());
}

void Director::loadModelView(const Mat4& matrix) {
    modelViewStack_.back() = matrix;
}

void Director::popModelView() {
    // The bottom matrix stays, because pushing, loading and reading all use the last element and
    // need one to exist.
    if (modelViewStack_.size() > 1) modelViewStack_.pop_back();
}

void Director::resetForTests() {
    claimGLThread();
    // Scenes go and the pool drains before the managers are reset, so exit and cleanup callbacks
    // still find them in their working state.
    releaseAllScenes();
    AutoreleasePool::current().drain();
    actionManager_->resetForTests();
    scheduler_->resetForTests();
    eventDispatcher_->resetForTests();
    renderer_->resetForTests();
    AutoreleasePool::current().resetForTests();
    glView_.reset();
    contextAttributes() = GLContextAttributes();
    modelViewStack_.assign(1, Mat4::IDENTITY);
    showFrameStats_ = false;
    frameInterval_ = 1.0 / 60.0;
    frameLoopRunning_ = true;
    nextFrameHasZeroDelta_ = false;
    mainLoopClockValid_ = false;
    inStep_ = false;
    deltaTime_ = 0.0f;
    totalFrames_ = 0;
    setCurrentFrameNumber(0);
    totalTime_ = 0.0;
}

}  // namespace engine
