/*
 * Gives each test a reset engine with a view, an empty scene and a fixed random seed, and supplies
 * the loops that step the director. runFor counts frame time, while runUntil and waitUntil share
 * one polling loop bounded by real time. They differ in what happens between checks: runUntil
 * steps a frame, waitUntil only sleeps.
 */
#include "support/engine/EngineFixture.h"

#include <chrono>
#include <thread>

#include "engine/app/TestReset.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"

namespace testsupport {

using namespace engine;
using engine::testing::LogCapture;

void EngineFixture::SetUp() {
    resetEngineForTests();
    Director* director = Director::getInstance();
    logs_ = std::make_unique<LogCapture>();
    GLView* view = GLView::create("test");
    view->setFrameSize(1080.0f, 1920.0f);
    view->setDesignResolution(1080.0f, 1920.0f);
    director->setGLView(view);
    director->runScene(Scene::create());
    Random::shared().seed(5489u);
}

void EngineFixture::TearDown() {
    resetEngineForTests();
    // Released after the reset, so the capture is still in place while the engine is torn down.
    logs_.reset();
}

Scene* EngineFixture::scene() const {
    return Director::getInstance()->getRunningScene();
}

void runFrames(int n, float dt) {
    Director* director = Director::getInstance();
    for (int i = 0; i < n; ++i) director->step(dt);
}

int runFor(double seconds, float dt) {
    Director* director = Director::getInstance();
    double elapsed = 0.0;
    int frames = 0;
    // The tolerance absorbs float rounding. 0.01f is slightly below 0.01, so 100 frames add up to
    // just under 1.0; without the tolerance, runFor(1.0, 0.01f) would run a 101st frame.
    while (elapsed + 1e-6 < seconds) {
        director->step(dt);
        elapsed += dt;
        ++frames;
    }
    return frames;
}

namespace {

// Polls the predicate, calling `between` after each miss, until it holds or the deadline passes.
bool pollUntil(const std::function<bool()>& predicate, double wallSeconds, const std::function<void()>& between,
               const char* what) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    // The predicate is checked before the deadline, so one that already holds passes even with a
    // limit of 0.
    while (!predicate()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ADD_FAILURE() << what << ": condition not met within " << wallSeconds << " s of real time";
            return false;
        }
        between();
        // Gives the threads being waited for a chance to run even on a machine with every core busy.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

}  // namespace

bool runUntil(const std::function<bool()>& predicate, double wallSeconds, float dt) {
    Director* director = Director::getInstance();
    return pollUntil(predicate, wallSeconds, [director, dt] { director->step(dt); }, "runUntil");
}

bool waitUntil(const std::function<bool()>& predicate, double wallSeconds) {
    return pollUntil(predicate, wallSeconds, [] {}, "waitUntil");
}

}  // namespace testsupport
