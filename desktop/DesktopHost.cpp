#include "desktop/DesktopHost.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/input/DeviceEvents.h"
#include "engine/io/FileSystem.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace desktop {

DesktopHost::DesktopHost(const HostOptions& options, std::vector<ScriptedTouch> touches)
    : options_(options), touches_(std::move(touches)) {}

void DesktopHost::start() {
    engine::FileSystem* files = engine::FileSystem::getInstance();
    if (!options_.dataDir.empty()) files->setResourceRoot(options_.dataDir);
    if (!options_.writableDir.empty()) files->setWritablePath(options_.writableDir);
    if (options_.seedGiven) engine::Random::shared().seed(options_.seed);

    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = engine::GLView::create("fruitmatch");
    view->setFrameSize(static_cast<float>(options_.width), static_cast<float>(options_.height));
    director->setGLView(view);
    // The game's launch sets its own design resolution; until it exists the frame is shown 1:1.
    director->runScene(engine::Scene::create());
}

void DesktopHost::feedTouchesUpTo(double time) {
    engine::GLView* view = engine::Director::getInstance()->getGLView();
    while (nextTouch_ < touches_.size() && touches_[nextTouch_].time <= time + 1e-9) {
        const ScriptedTouch& t = touches_[nextTouch_++];
        const std::vector<engine::ViewTouch> one{{t.id, t.x, t.y}};
        switch (t.phase) {
            case ScriptedTouch::Phase::Began: view->touchesBegan(one); break;
            case ScriptedTouch::Phase::Moved: view->touchesMoved(one); break;
            case ScriptedTouch::Phase::Ended: view->touchesEnded(one); break;
            case ScriptedTouch::Phase::Cancelled: view->touchesCancelled(one); break;
            case ScriptedTouch::Phase::Back:
                engine::DeviceEvents::getInstance()->dispatchKey(engine::KeyCode::KEY_BACK, true);
                engine::DeviceEvents::getInstance()->dispatchKey(engine::KeyCode::KEY_BACK, false);
                break;
            case ScriptedTouch::Phase::Acceleration: {
                engine::Acceleration reading;
                reading.x = t.x;
                reading.y = t.y;
                reading.z = t.z;
                reading.timestamp = t.time;
                engine::DeviceEvents::getInstance()->dispatchAcceleration(reading);
                break;
            }
        }
        ++touchesSent_;
        engine::logTagged("desktop", "touch %d %.3f (%.0f, %.0f)", t.id, t.time, t.x, t.y);
    }
}

int DesktopHost::frameBudget() const {
    return options_.seconds > 0 ? static_cast<int>(std::ceil(options_.seconds / kFrameTime - 1e-9)) : options_.frames;
}

void DesktopHost::advance(int frames) {
    engine::Director* director = engine::Director::getInstance();
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        // Touches reach the engine between frames, as the host's do.
        feedTouchesUpTo(framesRun_ * kFrameTime);
        director->step(static_cast<float>(kFrameTime));
        ++framesRun_;
        if (options_.realTime) {
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    }
}

int DesktopHost::run() {
    start();
    advance(frameBudget());
    engine::logTagged("desktop", "host: ran %d frames (%.2f s), %d touches", framesRun_, framesRun_ * kFrameTime,
                      touchesSent_);
    return 0;
}

}  // namespace desktop
