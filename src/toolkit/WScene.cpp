/*
 * Passes what the input listeners report to virtual handlers, and from there to the public
 * callbacks a screen has set. Touch listeners live in touchListeners, while the key and
 * accelerometer listeners are held by references of their own, so that a later registration can
 * remove the earlier one first. A touch handler whose callback is unset does nothing, and the key,
 * acceleration and purchase hooks stay empty until a subclass overrides them.
 */
#include "toolkit/WScene.h"

#include "engine/director/Director.h"
#include "toolkit/WAudioControl.h"
#include "toolkit/WPoolManager.h"

using engine::Event;
using engine::Touch;

// The visible size is read once here, so a later change of it does not reach this member.
WScene::WScene() : visibleSize(engine::Director::getInstance()->getVisibleSize()) {}

WScene::~WScene() {
    unregisterTouch();
}

bool WScene::init() {
    return true;
}

void WScene::onAcceleration(engine::Acceleration* /*acceleration*/, Event* /*event*/) {}

void WScene::onPurchaseResultCallback(int /*result*/, int /*code*/) {}

void WScene::onKeyBack() {}

// With no callback set the touch is refused, so a screen that wants the moves and the release must
// set funcOnTouchBegan and return true from it.
bool WScene::onTouchBegan(Touch* touch, Event* event) {
    return funcOnTouchBegan ? funcOnTouchBegan(touch, event) : false;
}

void WScene::onTouchMoved(Touch* touch, Event* event) {
    if (funcOnTouchMoved) {
        funcOnTouchMoved(touch, event);
    }
}

void WScene::onTouchEnded(Touch* touch, Event* event) {
    if (funcOnTouchEnded) {
        funcOnTouchEnded(touch, event);
    }
}

void WScene::onTouchesBegan(std::vector<Touch*> touches, Event* event) {
    if (funcOnTouchesBegan) {
        funcOnTouchesBegan(touches, event);
    }
}

void WScene::onTouchesMoved(std::vector<Touch*> touches, Event* event) {
    if (funcOnTouchesMoved) {
        funcOnTouchesMoved(touches, event);
    }
}

void WScene::onTouchesEnded(std::vector<Touch*> touches, Event* event) {
    if (funcOnTouchesEnded) {
        funcOnTouchesEnded(touches, event);
    }
}

void WScene::registerTouch(bool swallow) {
    // Screens reset their own touch state on a release, so a cancel is passed on as one.
    touchListeners.listenOneByOne(this, swallow, &WScene::onTouchEnded);
}

void WScene::unregisterTouch() {
    touchListeners.removeAll();
}

bool WScene::isRegisteredTouch() const {
    return touchListeners.any();
}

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
    touchListeners.listenAllAtOnce(this, true);
}

void WScene::registerKeyback() {
    engine::DeviceEvents* events = engine::DeviceEvents::getInstance();
    // A clean-up of this node may have dropped an earlier registration: start afresh.
    if (listenerKeyboard) events->removeListener(listenerKeyboard.get());
    listenerKeyboard = engine::KeyboardListener::create();
    // Calls the virtual onKeyBack, so a subclass's override runs; releases of other keys are
    // ignored.
    listenerKeyboard->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
        if (key == engine::KeyCode::KEY_BACK) onKeyBack();
    };
    events->addKeyboardListener(listenerKeyboard.get(), this);
}

void WScene::registerAcceleration() {
    engine::DeviceEvents* events = engine::DeviceEvents::getInstance();
    events->setAccelerometerEnabled(true);
    // Without this removal a second call would leave two listeners, and each reading would reach
    // onAcceleration twice.
    if (listenerAcceleration) events->removeListener(listenerAcceleration.get());
    listenerAcceleration = engine::AccelerationListener::create();
    listenerAcceleration->onAcceleration = [this](engine::Acceleration* a, engine::Event* event) {
        onAcceleration(a, event);
    };
    events->addAccelerationListener(listenerAcceleration.get(), this);
}
