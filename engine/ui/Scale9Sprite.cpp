/*
 * Cuts a frame into nine source rectangles and lays out nine matching destinations for the
 * preferred size. Changes to the insets or the size end in recompute(), which rebuilds both arrays
 * together once there is a frame; without one, it just passes the size on.
 */
#include "engine/ui/Scale9Sprite.h"

#include <algorithm>
#include <new>

#include "engine/base/Creation.h"

namespace engine {

Scale9Sprite* Scale9Sprite::create() {
    auto* sprite = new (std::nothrow) Scale9Sprite();
    if (autoreleasedOrNull(sprite, sprite != nullptr) == nullptr) return nullptr;
    sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    return sprite;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    auto* sprite = new (std::nothrow) Scale9Sprite();
    return autoreleasedOrNull(sprite, sprite && sprite->initWithSpriteFrame(frame, capInsets));
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The frame and preferred size come before setCapInsets(), which without a frame would store
    // the insets unclamped and skip the slices.
    frame_ = frame;
    preferred_ = frame->getRect().size;
    Node::setContentSize(preferred_);
    setCapInsets(capInsets);
    return true;
}

void Scale9Sprite::setCapInsets(const Rect& insets) {
    if (!frame_) {
        insets_ = insets;
        return;
    }
    const Size size = frame_->getRect().size;
    // A zero size with a non-zero origin is not the default case: it gives an empty centre at that
    // point.
    if (insets.size.width <= 0 && insets.size.height <= 0 && insets.origin.x == 0 && insets.origin.y == 0) {
        insets_ = Rect(size.width / 3, size.height / 3, size.width / 3, size.height / 3);
    } else {
        // Left and top are clamped first, so the room for the centre is not negative. In a 30 x 30
        // frame, insets (20, 5, 15, 10) become (20, 5, 10, 10).
        const float left = std::clamp(insets.origin.x, 0.0f, size.width);
        const float top = std::clamp(insets.origin.y, 0.0f, size.height);
        insets_ = Rect(left, top, std::clamp(insets.size.width, 0.0f, size.width - left),
                       std::clamp(insets.size.height, 0.0f, size.height - top));
    }
    recompute();
}

void Scale9Sprite::setPreferredSize(const Size& size) {
    preferred_ = size;
    recompute();
}

void Scale9Sprite::recompute() {
    if (!frame_) {
        Node::setContentSize(preferred_);
        return;
    }
    const Rect f = frame_->getRect();
    const float cols[4] = {0, insets_.origin.x, insets_.origin.x + insets_.size.width, f.size.width};
    const float rows[4] = {0, insets_.origin.y, insets_.origin.y + insets_.size.height, f.size.height};
    const float left = cols[1], right = f.size.width - cols[2];
    const float top = rows[1], bottom = f.size.height - rows[2];
    // The raised size is stored, so a smaller request does not come back when the insets shrink
    // later.
    preferred_.width = std::max(preferred_.width, left + right);
    preferred_.height = std::max(preferred_.height, top + bottom);
    // Calls the base version, because the override leads to setPreferredSize() and back here
    // without end.
    Node::setContentSize(preferred_);
    // A 30 x 30 frame cut in thirds and shown at 100 x 50 gives dx 0, 10, 90, 100 and dy 50, 40,
    // 10, 0; the centre slice lands at (10, 10), sized 80 x 30.
    const float dx[4] = {0, left, preferred_.width - right, preferred_.width};
    // Destination rows from the top of the node down (node y grows upwards).
    const float dy[4] = {preferred_.height, preferred_.height - top, bottom, 0};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const int i = r * 3 + c;
            sources_[i] = Rect(f.origin.x + cols[c], f.origin.y + rows[r], cols[c + 1] - cols[c], rows[r + 1] - rows[r]);
            destinations_[i] = Rect(dx[c], dy[r + 1], dx[c + 1] - dx[c], dy[r] - dy[r + 1]);
        }
    }
}

}  // namespace engine
