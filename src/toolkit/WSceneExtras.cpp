/*
 * Connects a scene to the pools, the audio facade and the engine's input events. The register
 * methods create a listener, point its handlers at the scene's virtual methods and add it with the
 * scene as its node. The listeners are kept in members, which is how a repeated call finds the
 * earlier one.
 */
#include "toolkit/WScene.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "toolkit/WAudioControl.h"
#include "toolkit/WPoolManager.h"

void WScene::clearObject() {
    WPoolManager::getInstance()->privateChildrenObject(this);
}

void WScene::playEffect(const std::string& name) {
    WAudioControl::getInstance()->playEffectSound(name, false, nullptr);
}

void WScene::playBackground(const std::string& name) {
    WAudioControl::getInstance()->playBackgroundMusic(name, true, nullptr);
}

void WScene::registerMultiTouch() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The one-by-one listener goes first, so that a touch is not delivered through both kinds of
    // listener.
    if (listenerOneByOne) {
        dispatcher->removeListener(listenerOneByOne.get());
        listenerOneByOne.reset();
    }
    // A repeated call keeps the listener already in place, unlike the key and acceleration
    // registrations, which replace theirs.
    if (listenerAllAtOnce) return;
    listenerAllAtOnce = engine::AllAtOnceTouchListener::create();
    listenerAllAtOnce->onTouchesBegan = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
        onTouchesBegan(touches, event);
    };
    listenerAllAtOnce->onTouchesMoved = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
        onTouchesMoved(touches, event);
    };
    listenerAllAtOnce->onTouchesEnded = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
        onTouchesEnded(touches, event);
    };
    // This copies the handler assigned just above, so it has to come after it; a cancelled group
    // of touches then ends like a released one.
    listenerAllAtOnce->onTouchesCancelled = listenerAllAtOnce->onTouchesEnded;
    dispatcher->addListener(listenerAllAtOnce.get(), this);
}

void WScene::registerKeyback() {
    engine::DeviceEvents* events = engine::DeviceEvents::getInstance();
    // A clean-up of this node may have dropped an earlier registration: start afresh.
    if (listenerKeyboard) events->removeListener(listenerKeyboard.get());
    listenerKeyboard = engine::KeyboardListener::create();
    listenerKeyboard->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
        if (key == engine::KeyCode::KEY_BACK) onKeyBack();
    };
    events->addKeyboardListener(listenerKeyboard.get(), this);
}

void WScene::registerAcceleration() {
    engine::DeviceEvents* events = engine::DeviceEvents::getInstance();
    events->setAccelerometerEnabled(true);
    // The old listener is removed before its reference is overwritten, since afterwards nothing
    // here could name it for removal.
    if (listenerAcceleration) events->removeListener(listenerAcceleration.get());
    listenerAcceleration = engine::AccelerationListener::create();
    listenerAcceleration->onAcceleration = [this](engine::Acceleration* a, engine::Event* event) {
        onAcceleration(a, event);
    };
    events->addAccelerationListener(listenerAcceleration.get(), this);
}
