/*
 * Keeps one smoothed frame interval for the whole process and fades the running scene out before
 * popping it. The pop is a chain: the fade ends, the pop is posted to the GL thread, and the scene
 * below then times the return of the old scene's nodes.
 */
#include "scenes/WDirector.h"

#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"
#include "toolkit/WPoolManager.h"

namespace {
double smoothedInterval = 0.0;
}

engine::Director* WDirector::getInstance() { return engine::Director::getInstance(); }

void WDirector::resetFps() { smoothedInterval = 0.0; }

float WDirector::smoothFps(float interval) {
    if (smoothedInterval <= 0.0) smoothedInterval = engine::Director::getInstance()->getFrameInterval();
    // A 0.05 s frame after a smoothed 1/60 s gives 0.005 + 0.015 = 0.02 s, so 50 frames per
    // second.
    smoothedInterval = 0.1 * interval + 0.9 * smoothedInterval;
    return smoothedInterval > 0.0 ? static_cast<float>(1.0 / smoothedInterval) : 0.0f;
}

float WDirector::getFps() { return smoothFps(engine::Director::getInstance()->getDeltaTime()); }

void WDirector::popSceneCustom() {
    engine::Director* director = engine::Director::getInstance();
    // Each later step captures this reference, so the scene outlives its own pop until
    // cleanObject() has run.
    engine::RefPtr<engine::Scene> leaving(director->getRunningScene());
    if (!leaving || director->getSceneCount() < 2) return;
    leaving->setCascadeOpacityEnabled(true);
    leaving->runAction(engine::Sequence::create(engine::FadeOut::create(1.0f), engine::CallFunc::create([leaving] {
        // Popped outside the scene's own action, which the pop stops.
        engine::Director::getInstance()->getScheduler()->postToGLThread([leaving] {
            engine::Director* d = engine::Director::getInstance();
            // Another scene may be running by the time the posted call comes; popping then would
            // remove the wrong one.
            if (d->getRunningScene() != leaving.get()) return;
            d->popScene();
            engine::Scene* below = d->getRunningScene();
            if (below == nullptr) return;
            below->runAction(engine::Sequence::create(
                engine::DelayTime::create(0.49f), engine::CallFunc::create([leaving] {
                    WPoolManager::getInstance()->cleanObject(leaving.get(), false, false);
                })));
        });
    })));
}
