// A frame animation: sprite frames shown one after another for a fixed delay each, some loops.
#pragma once

#include "engine/base/RefCounted.h"
#include "engine/base/RefVector.h"
#include "engine/sprite/SpriteFrame.h"

namespace engine {

class Animation : public RefCounted {
public:
    // `frames` may be empty (duration 0). Autoreleased.
    static Animation* create(const RefVector<SpriteFrame>& frames, float delayPerFrame, unsigned int loops = 1);

    const RefVector<SpriteFrame>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    unsigned int getLoops() const { return loops_; }
    // frames x delay x loops.
    float getDuration() const { return static_cast<float>(frames_.size()) * delay_ * static_cast<float>(loops_); }

private:
    Animation() = default;
    RefVector<SpriteFrame> frames_;
    float delay_ = 0.f;
    unsigned int loops_ = 1;
};

}  // namespace engine
