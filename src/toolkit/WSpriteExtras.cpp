#include "toolkit/WSprite.h"

#include "toolkit/WPoolManager.h"

void WSprite::removeObject() {
    WPoolManager* pools = WPoolManager::getInstance();
    if (pools->isParked(this)) return;  // already back; handing it out again re-arms this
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
