// A nine-slice sprite: a frame cut by its cap insets into a 3 x 3 grid whose corners keep their
// size while the edges and the centre stretch to the preferred size. Headless it computes the
// nine source rectangles (in the texture, origin top left, as frames are) and the nine
// destination rectangles (in the node's space, origin bottom left); slices are numbered row by
// row from the top left. Cap insets are (left, top, centre width, centre height) inside the
// frame; zero insets mean the middle third of each side.
#pragma once

#include <array>

#include "engine/base/RefPtr.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/scene/Node.h"
#include "engine/sprite/SpriteFrame.h"

namespace engine {

class Scale9Sprite : public Node {
public:
    // Empty: no frame, zero size.
    static Scale9Sprite* create();
    // Null for a null frame.
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());

    virtual bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }

    // Insets that do not fit inside the frame are clamped to it.
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return insets_; }
    // The drawn size (also the content size); the frame's size at creation. Never smaller than
    // the corners: the centre shrinks to zero first.
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return preferred_; }

    const std::array<Rect, 9>& getSourceRects() const { return sources_; }
    const std::array<Rect, 9>& getDestinationRects() const { return destinations_; }

    void setContentSize(const Size& size) override { setPreferredSize(size); }

protected:
    Scale9Sprite() = default;

private:
    void recompute();

    RefPtr<SpriteFrame> frame_;
    Rect insets_;
    Size preferred_;
    std::array<Rect, 9> sources_{};
    std::array<Rect, 9> destinations_{};
};

}  // namespace engine
