#include "toolkit/WScene.h"

#include "engine/director/Director.h"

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
    // Screens reset their own touch state on a release, so a cancel is passed on as one.
    touchListeners.listenOneByOne(this, swallow, &WScene::onTouchEnded);
}

void WScene::unregisterTouch() {
    touchListeners.removeAll();
}

bool WScene::isRegisteredTouch() const {
    return touchListeners.any();
}
