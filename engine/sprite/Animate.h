// Plays a frame animation on a sprite: frame i shows from i x delay on, through the sprite's
// virtual frame setter, and the last frame stays shown. On a target that is not a sprite it
// does nothing.
#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/base/RefPtr.h"
#include "engine/sprite/Animation.h"

namespace engine {

class Sprite;

class Animate : public IntervalAction {
public:
    // Null for a null animation.
    static Animate* create(Animation* animation);
    Animate* clone() const override;
    void start(Node* target) override;
    void update(float t) override;

    Animation* getAnimation() const { return animation_.get(); }

private:
    Animate() = default;
    RefPtr<Animation> animation_;
    Sprite* sprite_ = nullptr;
    long long shown_ = -1;  // index (over all loops) of the frame last set
};

}  // namespace engine
