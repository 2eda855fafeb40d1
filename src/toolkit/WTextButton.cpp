/*
 * Builds text buttons and turns touches into press effects and taps. The factories initialise the
 * label first and then register one listener, whose callbacks lead to the three touch handlers.
 * The `pressed` flag links those handlers: a claimed touch sets it and starts the press effect,
 * and its end or cancellation runs the release effect and clears it. The effects share one action
 * tag and scale relative to baseScale, so the button comes back to the size last given to
 * setScale.
 */
#include "toolkit/WTextButton.h"

#include <new>

#include "engine/actions/PropertyActions.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Creation.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/label/SystemFont.h"
#include "toolkit/TouchRules.h"

namespace {

template <typename Init>
WTextButton* make(WTextButton* button, Init init) {
    // A failed nothrow allocation arrives as null, and the short-circuit then keeps init from
    // being called on it.
    return engine::autoreleasedOrNull(button, button && init(button));
}

using touch_rules::glLocation;

}  // namespace

WTextButton* WTextButton::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize) {
    return createWithTTF(text, engine::systemFontFile(fontName), fontSize);
}

WTextButton* WTextButton::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
    return make(new (std::nothrow) WTextButton(), [&](WTextButton* b) {
        if (!b->initWithTTF(text, fontFile, fontSize)) return false;
        // Registered after the font has loaded, so a label that fails to initialise never gets a
        // listener.
        b->registerTouch();
        return true;
    });
}

WTextButton* WTextButton::createWithBMFont(const std::string& fntFile, const std::string& text) {
    return make(new (std::nothrow) WTextButton(), [&](WTextButton* b) {
        if (!b->initWithBitmapFont(fntFile, text)) return false;
        b->registerTouch();
        return true;
    });
}

WTextButton* WTextButton::createWithCharMap(const std::string& text, const std::string& picture, int itemWidth,
                                            int itemHeight, char32_t startChar) {
    std::shared_ptr<engine::CharMap> map = engine::CharMap::load(picture, itemWidth, itemHeight, startChar);
    if (!map) return nullptr;
    return make(new (std::nothrow) WTextButton(), [&](WTextButton* b) {
        // The map must be in place before setString, which measures the text with it to size the
        // button.
        b->charMap = map;
        b->setString(text);
        b->registerTouch();
        return true;
    });
}

WTextButton::~WTextButton() {
    // The callbacks capture this object's address, so the dispatcher must let go of the listener
    // before the object is gone.
    if (listener) engine::Director::getInstance()->getEventDispatcher()->removeListener(listener.get());
}

void WTextButton::setString(const std::string& text) {
    engine::Label::setString(text);
    // Without a character map the label's own sizing stands.
    if (charMap) engine::Node::setContentSize(charMap->measure(text));
}

void WTextButton::registerTouch() {
    if (listener) return;
    listener = engine::OneByOneTouchListener::create();
    listener->onBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener->onCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    listener->setSwallowTouches(true);
    engine::Director::getInstance()->getEventDispatcher()->addListener(listener.get(), this);
}

void WTextButton::enableSwallow(bool on) {
    if (listener) listener->setSwallowTouches(on);
}

bool WTextButton::isSwallowTouch() const {
    return listener && listener->isSwallowTouches();
}

engine::Rect WTextButton::getRect() const {
    return touch_rules::hitBox(this, hitRect);
}

void WTextButton::setScale(float scale) {
    baseScale = scale;
    engine::Label::setScale(scale);
}

void WTextButton::setEffectScales(float press, float release) {
    pressScale = press;
    releaseScale = release;
}

bool WTextButton::isVisibleInScene() const {
    return touch_rules::isVisibleUpTheTree(this);
}

bool WTextButton::acceptsTouch() const {
    return touch_rules::accepts(this, touchEnabled, opacityEnabled);
}

bool WTextButton::_isTouched(engine::Touch* touch) {
    // The hit box is relative to the anchor, so the touch point has to be converted to the same
    // space before the test.
    return getRect().containsPoint(toAnchorSpace(glLocation(touch)));
}

void WTextButton::runPress() {
    // Stops a running effect first, since two scale actions at once would both write the scale.
    stopActionByTag(EFFECT_TAG);
    engine::Action* grow = engine::ScaleTo::create(0.1f, baseScale * pressScale);
    grow->setTag(EFFECT_TAG);
    runAction(grow);
}

void WTextButton::runRelease() {
    stopActionByTag(EFFECT_TAG);
    // With a base of 2 and the default factors, a press grows to 2.2, and the release dips to 1.8
    // and settles at 2. The last step uses baseScale itself, so repeated taps do not drift.
    engine::Action* bounce = engine::Sequence::create(engine::ScaleTo::create(0.08f, baseScale * releaseScale),
                                                      engine::ScaleTo::create(0.06f, baseScale));
    bounce->setTag(EFFECT_TAG);
    runAction(bounce);
}

void WTextButton::runTap() {
    touch_rules::runTap(this, funcOnTouch);
}

bool WTextButton::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    touchBeganLocation = glLocation(touch);
    pressed = false;
    if (!acceptsTouch()) return false;
    if (oneClick) {
        if (_isTouched(touch)) runTap();
        // Returning false leaves the touch to others, and `pressed` stays false, so a one-click
        // tap shows no press effect.
        return false;
    }
    if (!_isTouched(touch)) return false;
    pressed = true;
    runPress();
    return true;
}

void WTextButton::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    touchEndedLocation = glLocation(touch);
    // Comes before the tests below, so a button disabled or hidden while held down still returns
    // to its normal size.
    if (pressed) runRelease();
    pressed = false;
    if (!acceptsTouch()) return;
    // Applies when touches are not swallowed, where the same gesture may be scrolling something
    // else. A swallowing button accepts any distance as long as the release is inside the hit box.
    if (!isSwallowTouch() && touch_rules::isFarRelease(touchBeganLocation, touchEndedLocation)) return;
    if (_isTouched(touch)) runTap();
}

void WTextButton::onTouchCancelled(engine::Touch* touch, engine::Event* /*event*/) {
    touchEndedLocation = glLocation(touch);
    if (pressed) runRelease();
    pressed = false;
}
