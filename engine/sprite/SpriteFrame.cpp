/*
 * Builds autoreleased sprite frames: the form taking a file name loads its texture through the
 * cache, and the shorter forms end in the longest one, which fills in the fields.
 */
#include "engine/sprite/SpriteFrame.h"

#include "engine/image/TextureCache.h"

#include <new>

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& name, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->load(name);
    if (texture == nullptr) return nullptr;
    return createWithTexture(texture, rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // An untrimmed, unrotated frame: the original size is the rectangle's own size.
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    SpriteFrame* frame = new (std::nothrow) SpriteFrame();
    if (frame == nullptr) return nullptr;
    frame->texture_ = texture;
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    frame->originalSize_ = originalSize;
    // The caller must retain the frame to keep it beyond the pool's next release.
    frame->autorelease();
    return frame;
}

}  // namespace engine
