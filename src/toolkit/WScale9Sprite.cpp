/*
 * Builds autoreleased nine-slice sprites, either empty or from a cached sprite frame, so a caller
 * has to retain the result or add it to a parent to keep it.
 */
#include "toolkit/WScale9Sprite.h"

#include <new>

#include "engine/sprite/SpriteFrameCache.h"
#include "toolkit/WSupport.h"

WScale9Sprite* WScale9Sprite::create() {
    auto* sprite = new (std::nothrow) WScale9Sprite();
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    sprite->autorelease();
    return sprite;
}

WScale9Sprite* WScale9Sprite::create(const std::string& name) {
    if (!WSupport::checkTextureCache(name, true)) return nullptr;
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->find(name);
    if (!frame) return nullptr;
    auto* sprite = new (std::nothrow) WScale9Sprite();
    if (!sprite) return nullptr;
    // A sprite that fails here has not been autoreleased yet, so it is deleted directly.
    if (!sprite->initWithSpriteFrame(frame, engine::Rect())) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}
