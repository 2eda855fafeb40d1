/*
 * Moves a node by placing it at a start point plus an offset worked out from t, so rounding does
 * not build up through a sum of small steps. JumpBy holds the whole mechanism, and straight moves
 * use it with height and jump count 0. JumpTo and MoveTo are created with a zero delta and work
 * out the real one in start(), so a restart from elsewhere still aims at the same end.
 */
#include "engine/actions/MoveActions.h"

#include <cmath>
#include <new>

#include "engine/base/Creation.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

// ---- JumpBy -------------------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* action = new (std::nothrow) JumpBy();
    return autoreleasedOrNull(action, action && action->initWithDuration(duration, delta, height, jumps));
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps) {
    if (jumps < 0) {
        log("JumpBy: negative jump count %d refused", jumps);
        return false;
    }
    IntervalAction::initWithDuration(duration);
    delta_ = delta;
    height_ = height;
    jumps_ = jumps;
    return true;
}

JumpBy* JumpBy::clone() const {
    return create(duration_, delta_, height_, jumps_);
}

JumpBy* JumpBy::reverse() const {
    // Only the delta is negated; the height keeps its sign, so the way back hops to the same side.
    return create(duration_, -delta_, height_, jumps_);
}

void JumpBy::start(Node* target) {
    IntervalAction::start(target);
    startPosition_ = target->getPosition();
    // Equal at the start, so the first update sees only movement made after this point.
    previousPosition_ = startPosition_;
}

void JumpBy::update(float t) {
    if (!target_) return;
    float height = 0.0f;
    if (jumps_ > 0 && height_ != 0.0f) {
        // With 2 jumps, t = 0.25 gives f = 0.5 and the full height; t = 0.5 and t = 1 give f = 0,
        // back on the line.
        const float f = std::fmod(t * static_cast<float>(jumps_), 1.0f);
        height = height_ * 4.0f * f * (1.0f - f);
    }
    const Vec2 offset(delta_.x * t, height + delta_.y * t);
    // Whatever else moved the node since the last step stays in effect.
    const Vec2 current = target_->getPosition();
    // If this action last placed x at 14 from a start of 10 and the node is now at 17, the start
    // becomes 13.
    startPosition_ += current - previousPosition_;
    const Vec2 next = startPosition_ + offset;
    target_->setPosition(next);
    previousPosition_ = next;
}

// ---- JumpTo -------------------------------------------------------------------------------

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* action = new (std::nothrow) JumpTo();
    const bool ok = action && action->initWithDuration(duration, Vec2::ZERO, height, jumps);
    if (ok) action->endPosition_ = position;
    return autoreleasedOrNull(action, ok);
}

JumpTo* JumpTo::clone() const {
    return create(duration_, endPosition_, height_, jumps_);
}

void JumpTo::start(Node* target) {
    JumpBy::start(target);
    // Must follow the base start, which fills startPosition_.
    delta_ = endPosition_ - startPosition_;
}

// ---- MoveBy / MoveTo ----------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new (std::nothrow) MoveBy();
    return autoreleasedOrNull(action, action && action->initWithDuration(duration, delta, 0.0f, 0));
}

MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}

MoveBy* MoveBy::reverse() const {
    return create(duration_, -delta_);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new (std::nothrow) MoveTo();
    const bool ok = action && action->initWithDuration(duration, Vec2::ZERO, 0.0f, 0);
    if (ok) action->endPosition_ = position;
    return autoreleasedOrNull(action, ok);
}

MoveTo* MoveTo::clone() const {
    return create(duration_, endPosition_);
}

void MoveTo::start(Node* target) {
    MoveBy::start(target);
    delta_ = endPosition_ - startPosition_;
}

}  // namespace engine
