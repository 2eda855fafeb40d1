#include "toolkit/WScene.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"

using engine::Event;
using engine::Touch;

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
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (listenerAllAtOnce) {
        dispatcher->removeListener(listenerAllAtOnce.get());
        listenerAllAtOnce.reset();
    }
    if (listenerOneByOne) {
        return;
    }
    listenerOneByOne = engine::OneByOneTouchListener::create();
    listenerOneByOne->onBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listenerOneByOne->onMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listenerOneByOne->onEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    // Screens reset their own touch state on a release, so a cancel is passed on as one.
    listenerOneByOne->onCancelled = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listenerOneByOne->setSwallowTouches(swallow);
    dispatcher->addListener(listenerOneByOne.get(), this);
}

void WScene::unregisterTouch() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (listenerOneByOne) {
        dispatcher->removeListener(listenerOneByOne.get());
        listenerOneByOne.reset();
    }
    if (listenerAllAtOnce) {
        dispatcher->removeListener(listenerAllAtOnce.get());
        listenerAllAtOnce.reset();
    }
}

bool WScene::isRegisteredTouch() const {
    return listenerOneByOne || listenerAllAtOnce;
}
