#include "toolkit/WButtonSprite.h"

#include "engine/actions/Actions.h"
#include "toolkit/WPoolManager.h"

using engine::Event;
using engine::Touch;

WButtonSprite* WButtonSprite::create(std::string normal, std::string pressed) {
    auto* button =
        dynamic_cast<WButtonSprite*>(WPoolManager::getInstance()->getObject(WPoolManager::BUTTON));
    if (button == nullptr) {
        return nullptr;
    }
    button->inArrayPool = false;
    button->init(normal, pressed.empty() ? normal : pressed);
    button->autorelease();
    return button;
}

WButtonSprite::WButtonSprite() = default;

bool WButtonSprite::init(std::string normal, std::string pressed) {
    engine::Sprite::init();
    setFrame(std::move(normal), std::move(pressed), frameFromCache);
    registerTouch();
    return true;
}

void WButtonSprite::setFrame(std::string normal, std::string pressed, bool fromCache) {
    frameFromCache = fromCache;
    if (pressed.empty()) {
        pressed = normal;
    }
    frameNormal = std::move(normal);
    framePressed = std::move(pressed);
    WSprite::setFrame(frameNormal, fromCache);
}

void WButtonSprite::reverseFrame() {
    std::swap(frameNormal, framePressed);
    WSprite::setFrame(frameNormal, frameFromCache);
}

void WButtonSprite::enableChangeFrame(bool on) {
    changeFrame = on;
}

void WButtonSprite::enableReverse(bool on) {
    reverse = on;
}

bool WButtonSprite::isFrameFirst() const {
    return !frameToggled;
}

void WButtonSprite::setEffect(int type, float value) {
    effectType = type;
    effectValue = value;
}

void WButtonSprite::resetToggle() {
    changeFrame = true;
    frameToggled = false;
    reverse = true;
    pressMove = 0.0f;
}

void WButtonSprite::enableOneClick(bool on) {
    WSprite::enableOneClick(on);
    if (on) {
        setEffect(0, 1.0f);
    }
}

void WButtonSprite::setScale(float scale) {
    baseScale = scale;
    WSprite::setScale(scale);
}

float WButtonSprite::valueOr(float fallback) const {
    return effectValue != 1.0f ? effectValue : fallback;
}

float WButtonSprite::moveDistance() const {
    return valueOr(0.1f) * getContentSize().height;
}

void WButtonSprite::moveBy(float dy) {
    const engine::Vec2 position = getPosition();
    WSprite::setPosition(engine::Vec2(position.x, position.y + dy));
}

void WButtonSprite::runPressEffect() {
    stopActionByTag(EFFECT_TAG);
    // A second finger pressing before the first one's release must not move it twice.
    if (pressMove != 0.0f) {
        moveBy(-pressMove);
        pressMove = 0.0f;
    }
    engine::Action* action = nullptr;
    switch (effectType) {
        case 1:
        case 3:
            action = engine::ScaleTo::create(0.1f, baseScale * valueOr(1.05f));
            break;
        case 2:
        case 4:
            action = engine::ScaleTo::create(0.1f, baseScale * valueOr(0.95f));
            break;
        case 5:
            pressMove = moveDistance();
            moveBy(pressMove);
            break;
        case 6:
            pressMove = -moveDistance();
            moveBy(pressMove);
            break;
        case 7:
            action = engine::TintTo::create(0.1f, engine::Color3B::GRAY);
            break;
        case 8:
            action = engine::RotateTo::create(0.1f, engine::Vec3(0.0f, 180.0f, 0.0f));
            break;
        default:
            break;
    }
    if (action != nullptr) {
        action->setTag(EFFECT_TAG);
        runAction(action);
    }
}

void WButtonSprite::runReleaseEffect() {
    stopActionByTag(EFFECT_TAG);
    // Only a move made by this touch's press is undone (in one-click mode there is none),
    // whatever effect is set by now.
    if (pressMove != 0.0f) {
        moveBy(-pressMove);
        pressMove = 0.0f;
    }
    engine::Action* action = nullptr;
    const float b3 = valueOr(0.95f);
    const float b4 = valueOr(1.05f);
    switch (effectType) {
        case 1:
        case 2:
            action = engine::ScaleTo::create(0.1f, baseScale);
            break;
        case 3:
            action = engine::Sequence::create({engine::ScaleTo::create(0.1f, baseScale * b3 * 0.85f),
                                               engine::ScaleTo::create(0.08f, baseScale * b3 * 1.1f),
                                               engine::ScaleTo::create(0.06f, baseScale * b3 * 0.95f),
                                               engine::ScaleTo::create(0.03f, baseScale)});
            break;
        case 4:
            action = engine::Sequence::create({engine::ScaleTo::create(0.1f, baseScale * b4 * 1.15f),
                                               engine::ScaleTo::create(0.08f, baseScale * b4 * 0.9f),
                                               engine::ScaleTo::create(0.06f, baseScale * b4 * 1.05f),
                                               engine::ScaleTo::create(0.03f, baseScale)});
            break;
        case 7:
            action = engine::TintTo::create(0.1f, engine::Color3B::WHITE);
            break;
        case 8:
            action = engine::RotateTo::create(0.1f, engine::Vec3(0.0f, 0.0f, 0.0f));
            break;
        default:
            break;
    }
    if (action != nullptr) {
        action->setTag(EFFECT_TAG);
        runAction(action);
    }
}

void WButtonSprite::runReleaseSide() {
    runReleaseEffect();
    // Restored before any test, so a button hidden or dimmed while pressed does not keep
    // its pressed image.
    if (changeFrame) {
        WSprite::setFrame(frameNormal, frameFromCache);
    }
}

bool WButtonSprite::_isTouched(Touch* touch) {
    return WSprite::_isTouched(touch);
}

bool WButtonSprite::onTouchBegan(Touch* touch, Event* event) {
    touchBeganLocation = glLocation(touch);
    if (!acceptsTouch()) {
        return false;
    }
    if (oneClick) {
        if (_isTouched(touch)) {
            onTouchEnded(touch, event);
        }
        return false;
    }
    if (!_isTouched(touch)) {
        return false;
    }
    if (changeFrame) {
        WSprite::setFrame(framePressed, frameFromCache);
    }
    runPressEffect();
    return true;
}

void WButtonSprite::onTouchEnded(Touch* touch, Event* /*event*/) {
    touchEndedLocation = glLocation(touch);
    runReleaseSide();
    if (!acceptsTouch()) {
        return;
    }
    if (!changeFrame && reverse) {
        // A toggle alternates on every completed release, hit or not.
        WSprite::setFrame(frameToggled ? frameNormal : framePressed, frameFromCache);
        frameToggled = !frameToggled;
    }
    if (isDragRelease()) {
        return;
    }
    if (_isTouched(touch)) {
        runTap();
    }
}

void WButtonSprite::onTouchCancelled(Touch* touch, Event* /*event*/) {
    touchEndedLocation = glLocation(touch);
    runReleaseSide();
}
