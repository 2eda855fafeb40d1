/*
 * Shows an image on a pooled sprite and turns touches on it into taps. A press goes through
 * pressClaims, which stores where it began; a release goes through onTouchEnded, which checks
 * acceptance, drag distance and hit box before runTap calls the callback. The all-at-once handlers
 * feed their first touch into the same two methods. imageNameNow follows the picture, so that
 * asking setFrame for the same name again costs nothing.
 */
#include "toolkit/WSprite.h"

#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/io/FileSystem.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "toolkit/TouchRules.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSupport.h"

using engine::Event;
using engine::Rect;
using engine::Touch;
using engine::Vec2;

WSprite* WSprite::create(const std::string& name) {
    auto* sprite = dynamic_cast<WSprite*>(WPoolManager::getInstance()->getObject(WPoolManager::SPRITE));
    // The cast also gives null when the pool hands out an object of another type.
    if (sprite == nullptr) {
        return nullptr;
    }
    sprite->engine::Sprite::init();
    sprite->inArrayPool = false;
    sprite->setFrame(name, true);
    sprite->autorelease();
    return sprite;
}

WSprite::WSprite() = default;

WSprite::~WSprite() {
    unregisterTouch();
    engine::log("sprite delete");
}

void WSprite::onEnter() {
    WPoolObject::onEnter();
}

void WSprite::onExit() {
    WPoolObject::onExit();
}

// The name is stored before loading is tried, so it tells what was last asked for, even if no
// picture could be loaded. The frame is set through the engine's own setter, because this class's
// override would replace the name with one derived from the texture's path.
void WSprite::setFrame(std::string name, bool fromCache) {
    if (name.empty() || name == imageNameNow) {
        return;
    }
    setimageNameNow(name);
    if (fromCache) {
        if (WSupport::checkTextureCache(name, true)) {
            engine::Sprite::setSpriteFrame(engine::SpriteFrameCache::getInstance()->find(name));
        }
        return;
    }
    if (!WSupport::checkTextureFile(name.c_str(), true)) {
        return;
    }
    // The temporary sprite serves only to load the file and learn its texture rectangle, which the
    // new frame needs.
    engine::Sprite* probe = engine::Sprite::create(name);
    if (probe == nullptr) {
        return;
    }
    engine::SpriteFrame* frame = engine::SpriteFrame::create(name, probe->getTextureRect());
    if (frame != nullptr) {
        engine::Sprite::setSpriteFrame(frame);
    }
}

void WSprite::setSpriteFrame(const std::string& name) {
    imageNameNow = name;
    engine::Sprite::setSpriteFrame(name);
}

// Derives the image name from the texture's path by cutting out the longest search path. With
// search paths "res/" and "res/hd/", the path "res/hd/ui/a.png" becomes "ui/a.png". For a frame in
// an atlas this is the path of the atlas texture, not the name of the frame. A frame that is null
// or has no texture leaves the old name in place.
void WSprite::setSpriteFrame(engine::SpriteFrame* frame) {
    if (frame != nullptr && frame->getTexture() != nullptr) {
        std::string path = frame->getTexture()->getPath();
        std::string longest;
        for (const std::string& searchPath : engine::FileSystem::getInstance()->getSearchPaths()) {
            if (searchPath.size() > longest.size()) {
                longest = searchPath;
            }
        }
        // An empty string is found at every position and erasing it removes nothing, so without
        // this check the loop below would never end.
        if (!longest.empty()) {
            for (size_t at = path.find(longest); at != std::string::npos; at = path.find(longest, at)) {
                path.erase(at, longest.size());
            }
        }
        imageNameNow = path;
    }
    engine::Sprite::setSpriteFrame(frame);
}

std::string WSprite::getimageNameNow() const {
    return imageNameNow;
}

void WSprite::setimageNameNow(std::string name) {
    imageNameNow = std::move(name);
}

// Touches are swallowed from the start, and enableSwallow can change that only once this listener
// exists. A cancelled touch goes to onTouchCancelled, which records the point and runs no tap.
void WSprite::registerTouch() {
    touchListeners.listenOneByOne(this, true, &WSprite::onTouchCancelled);
}

void WSprite::unregisterTouch() {
    touchListeners.removeAll();
}

bool WSprite::isRegisteredTouch() const {
    return touchListeners.any();
}

void WSprite::enableTouch(bool on) {
    touchEnabled = on;
}

void WSprite::enableOpacity(bool on) {
    opacityEnabled = on;
}

void WSprite::setAutomaticRotate(bool on) {
    automaticRotate = on;
}

void WSprite::enableOneClick(bool on) {
    oneClick = on;
}

void WSprite::enableSwallow(bool on) {
    if (engine::OneByOneTouchListener* listener = touchListeners.oneByOne()) {
        listener->setSwallowTouches(on);
    }
}

bool WSprite::isSwallowTouch() const {
    const engine::OneByOneTouchListener* listener = touchListeners.oneByOne();
    return listener != nullptr && listener->isSwallowTouches();
}

void WSprite::setRect(Rect value) {
    rect = value;
}

Rect WSprite::getRect() const {
    return touch_rules::hitBox(this, rect);
}

void WSprite::setOnTouchFunc(std::function<void()> func) {
    funcOnTouch = std::move(func);
}

std::function<void()> WSprite::getFunction() const {
    return funcOnTouch;
}

void WSprite::setPosition(Vec2 position) {
    // The direction is taken from the old position to the new one, so it has to be worked out
    // before the move.
    if (automaticRotate) {
        setRotation(WSupport::getDirectionByRotate(getPosition(), position));
    }
    engine::Sprite::setPosition(position);
}

void WSprite::setPosition(float x, float y) {
    setPosition(Vec2(x, y));
}

// The X1/X2 and Y1/Y2 pairs give the edges from position, content size and anchor, without scale
// or rotation. At x 200 with width 100 and anchor 0.5, X1 is 150 and X2 is 250.
float WSprite::getPositionX1() const {
    return getPosition().x - getContentSize().width * getAnchorPoint().x;
}

float WSprite::getPositionX2() const {
    return getPosition().x + getContentSize().width * (1.0f - getAnchorPoint().x);
}

float WSprite::getPositionY1() const {
    return getPosition().y - getContentSize().height * getAnchorPoint().y;
}

float WSprite::getPositionY2() const {
    return getPosition().y + getContentSize().height * (1.0f - getAnchorPoint().y);
}

void WSprite::clearTexture() {
    setTexture(nullptr);
    setTextureRect(Rect::ZERO);
    setContentSize(engine::Size::ZERO);
    // With the name cleared, setFrame loads the same image again instead of returning early.
    imageNameNow.clear();
}

bool WSprite::isVisibleInScene() const {
    return touch_rules::isVisibleUpTheTree(this);
}

bool WSprite::getInArrayPool() const {
    return inArrayPool;
}

bool WSprite::acceptsTouch() const {
    return touch_rules::accepts(this, touchEnabled, opacityEnabled);
}

// Distance matters only for a one-by-one listener that does not swallow; with swallowing on, or
// with no such listener, no release counts as a drag.
bool WSprite::isDragRelease() const {
    const engine::OneByOneTouchListener* listener = touchListeners.oneByOne();
    return listener != nullptr && !listener->isSwallowTouches() &&
           touch_rules::isFarRelease(touchBeganLocation, touchEndedLocation);
}

void WSprite::runTap() {
    touch_rules::runTap(this, funcOnTouch);
}

Vec2 WSprite::glLocation(Touch* touch) {
    return touch_rules::glLocation(touch);
}

// The touch is converted to the sprite's anchor space first, because the hit box is given relative
// to the anchor.
bool WSprite::_isTouched(Touch* touch) {
    const Vec2 local = toAnchorSpace(glLocation(touch));
    return getRect().containsPoint(local);
}

bool WSprite::pressClaims(Touch* touch, Event* event) {
    touchBeganLocation = glLocation(touch);
    if (!acceptsTouch()) {
        return false;
    }
    if (oneClick) {
        if (_isTouched(touch)) {
            // The press point was stored just above and the release uses the same touch, so the
            // two points coincide. The call is virtual, so a subclass's release handling runs too.
            onTouchEnded(touch, event);
        }
        return false;
    }
    return _isTouched(touch);
}

bool WSprite::onTouchBegan(Touch* touch, Event* event) {
    return pressClaims(touch, event);
}

void WSprite::onTouchMoved(Touch* /*touch*/, Event* /*event*/) {}

void WSprite::onTouchEnded(Touch* touch, Event* /*event*/) {
    touchEndedLocation = glLocation(touch);
    // Acceptance is tested again because the sprite may have been hidden or disabled since the
    // press.
    if (!acceptsTouch() || isDragRelease()) {
        return;
    }
    if (_isTouched(touch)) {
        runTap();
    }
}

void WSprite::onTouchCancelled(Touch* touch, Event* /*event*/) {
    touchEndedLocation = glLocation(touch);
}

// Only the first touch of a group counts, and the claim result is dropped because all-at-once
// touches are not claimed one by one.
void WSprite::onTouchesBegan(std::vector<Touch*> touches, Event* event) {
    if (!touches.empty()) {
        onTouchBegan(touches.front(), event);
    }
}

void WSprite::onTouchesMoved(std::vector<Touch*> /*touches*/, Event* /*event*/) {}

void WSprite::onTouchesEnded(std::vector<Touch*> touches, Event* event) {
    if (!touches.empty()) {
        onTouchEnded(touches.front(), event);
    }
}

void WSprite::removeObject() {
    WPoolManager* pools = WPoolManager::getInstance();
    if (pools->isParked(this)) return;  // already back; handing it out again re-arms this
    // Cleaning may release the last other reference, so this one keeps the sprite alive until the
    // pool call has returned.
    engine::RefPtr<WSprite> keep(this);
    pools->privateCleanObject(this);
}

void WSprite::clearObject() {
    WPoolManager::getInstance()->privateChildrenObject(this);
}

void WSprite::registerMultiTouch() {
    touchListeners.listenAllAtOnce(this, false);
}

void WSprite::setPosition3D(const engine::Vec3& position) {
    setPosition(engine::Vec2(position.x, position.y));
}

WTexture2D WSprite::getWTexture2D() const {
    return WTexture2D(getTexture());
}
