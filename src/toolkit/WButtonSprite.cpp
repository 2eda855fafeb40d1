/*
 * Turns touches into the look of a button: an accepted press shows the pressed frame and starts an
 * effect, and the release or cancel undoes both before anything else is decided. Effects are
 * either actions sharing EFFECT_TAG or a direct shift remembered in pressMove, and beginEffect
 * clears both kinds before a new one starts. With changeFrame off and reverse on, the button acts
 * as a toggle whose frame flips on release. Buttons come from a pool, so create runs init on an
 * object that may have been used before.
 */
#include "toolkit/WButtonSprite.h"

#include "engine/actions/Actions.h"
#include "toolkit/WPoolManager.h"

using engine::Event;
using engine::Touch;

WButtonSprite* WButtonSprite::create(std::string normal, std::string pressed) {
    // The cast gives null for a missing object as well as for one of another class.
    auto* button =
        dynamic_cast<WButtonSprite*>(WPoolManager::getInstance()->getObject(WPoolManager::BUTTON));
    if (button == nullptr) {
        return nullptr;
    }
    button->inArrayPool = false;
    button->init(normal, pressed.empty() ? normal : pressed);
    // The caller gets an autoreleased button and must retain it or add it to a parent to keep it.
    button->autorelease();
    return button;
}

WButtonSprite::WButtonSprite() = default;

bool WButtonSprite::init(std::string normal, std::string pressed) {
    engine::Sprite::init();
    // Passes the button's present frameFromCache, so init leaves that flag as it was.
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
    // Swaps the stored names, so later presses and releases use the exchanged pair too; a second
    // call restores it.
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
    // The shift is forgotten, not undone: the position stays, and a later beginEffect will not
    // move the button.
    pressMove = 0.0f;
}

void WButtonSprite::enableOneClick(bool on) {
    WSprite::enableOneClick(on);
    if (on) {
        // Type 0 has no case in either effect switch, so presses neither move nor animate the
        // button. Switching one-click off does not bring the earlier effect back.
        setEffect(0, 1.0f);
    }
}

void WButtonSprite::setScale(float scale) {
    // Kept apart from the node's scale, which effects change, so that they have a fixed size to
    // work from and return to.
    baseScale = scale;
    WSprite::setScale(scale);
}

float WButtonSprite::valueOr(float fallback) const {
    // Exactly 1.0 means "use the effect's own default": effect 1 grows to 1.05 with value 1.0, but
    // to 1.2 with value 1.2.
    return effectValue != 1.0f ? effectValue : fallback;
}

float WButtonSprite::moveDistance() const {
    // By default a button 60 high moves by 6.
    return valueOr(0.1f) * getContentSize().height;
}

void WButtonSprite::moveBy(float dy) {
    const engine::Vec2 position = getPosition();
    WSprite::setPosition(engine::Vec2(position.x, position.y + dy));
}

void WButtonSprite::beginEffect() {
    // Stopping an action leaves the button as far as it got; the next action starts from there.
    stopActionByTag(EFFECT_TAG);
    if (pressMove != 0.0f) {
        moveBy(-pressMove);
        pressMove = 0.0f;
    }
}

void WButtonSprite::runEffect(engine::Action* action) {
    if (action != nullptr) {
        action->setTag(EFFECT_TAG);
        runAction(action);
    }
}

engine::Action* WButtonSprite::lookEffect(bool pressed) const {
    if (effectType == 7) {
        // Release tints to plain white, whatever colour the button had before the press.
        return engine::TintTo::create(0.1f, pressed ? engine::Color3B::GRAY : engine::Color3B::WHITE);
    }
    return engine::RotateTo::create(0.1f, engine::Vec3(0.0f, pressed ? 180.0f : 0.0f, 0.0f));
}

engine::Action* WButtonSprite::bounceBack(float peak, float first, float second, float third) const {
    // Each factor multiplies both the peak and the base scale. For effect 3 with defaults and base
    // scale 1 the steps are 0.8075, 1.045, 0.9025 and 1, over 0.27 seconds in all; the last step
    // ignores the peak, so the button ends at its base scale.
    return engine::Sequence::create({engine::ScaleTo::create(0.1f, baseScale * peak * first),
                                     engine::ScaleTo::create(0.08f, baseScale * peak * second),
                                     engine::ScaleTo::create(0.06f, baseScale * peak * third),
                                     engine::ScaleTo::create(0.03f, baseScale)});
}

void WButtonSprite::runPressEffect() {
    // A second finger pressing before the first one's release must not move it twice.
    beginEffect();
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
            // The distance is recorded before moving, so the release takes back this very amount
            // even if the content size or the effect value has changed since.
            pressMove = moveDistance();
            moveBy(pressMove);
            break;
        case 6:
            pressMove = -moveDistance();
            moveBy(pressMove);
            break;
        case 7:
        case 8:
            action = lookEffect(true);
            break;
        default:
            break;
    }
    runEffect(action);
}

void WButtonSprite::runReleaseEffect() {
    // Only a move made by this touch's press is undone (in one-click mode there is none),
    // whatever effect is set by now.
    beginEffect();
    engine::Action* action = nullptr;
    switch (effectType) {
        case 1:
        case 2:
            action = engine::ScaleTo::create(0.1f, baseScale);
            break;
        case 3:
            // A set value replaces both defaults, so with 1.2 the press grows to 1.2 and the
            // bounce is built around 1.2 as well.
            action = bounceBack(valueOr(0.95f), 0.85f, 1.1f, 0.95f);
            break;
        case 4:
            action = bounceBack(valueOr(1.05f), 1.15f, 0.9f, 1.05f);
            break;
        case 7:
        case 8:
            action = lookEffect(false);
            break;
        default:
            break;
    }
    runEffect(action);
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
    if (!pressClaims(touch, event)) {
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
    // Comes before the acceptance test, which may return early and would otherwise leave the
    // button shifted or scaled.
    runReleaseSide();
    if (!acceptsTouch()) {
        return;
    }
    if (!changeFrame && reverse) {
        // A toggle alternates on every completed release, hit or not.
        WSprite::setFrame(frameToggled ? frameNormal : framePressed, frameFromCache);
        // The flag flips after the frame is chosen: the first release shows the pressed frame, the
        // second the normal one. A drag release flips it too, as the drag test comes later.
        frameToggled = !frameToggled;
    }
    if (isDragRelease()) {
        return;
    }
    if (_isTouched(touch)) {
        // The tap comes last, so nothing here uses the button after its handler has run.
        runTap();
    }
}

// Restores the look as a release does, but neither flips the toggle nor runs the tap.
void WButtonSprite::onTouchCancelled(Touch* touch, Event* /*event*/) {
    touchEndedLocation = glLocation(touch);
    runReleaseSide();
}
