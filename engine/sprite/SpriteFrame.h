// A rectangle of a texture that a sprite can show, with the trimming data of a frame sheet.
#pragma once

#include "engine/base/RefCounted.h"
#include "engine/base/RefPtr.h"
#include "engine/image/Texture2D.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

#include <string>

namespace engine {

class SpriteFrame : public RefCounted {
public:
    // Loads the texture through the texture cache; null when it cannot be loaded.
    static SpriteFrame* create(const std::string& name, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    // The original size is the untrimmed picture's; the offset places the trimmed rectangle in it.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

private:
    SpriteFrame() = default;
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
