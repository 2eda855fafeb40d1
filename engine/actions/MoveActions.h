// Motion along a line or in hops. All four stack with other motion: each step first moves
// the start position by whatever else moved the node since this action's last step, then
// places the node at start + offset(t) through its virtual setPosition.
#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/math/Vec2.h"

namespace engine {

class JumpBy : public IntervalAction {
public:
    // Offset at t: f = fmod(t * jumps, 1); (delta.x * t, height * 4 * f * (1 - f) + delta.y * t).
    // A negative jump count is refused (null).
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool initWithDuration(float duration, const Vec2& delta, float height, int jumps);

    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void start(Node* target) override;
    void update(float t) override;

protected:
    JumpBy() = default;
    // The offset from the start at t (the formula above).
    Vec2 offsetAt(float t) const;
    // First moves the start by whatever else moved the target since previousPosition_, then
    // gives the point at `offset` from it. Subclasses that place the node another way use it
    // to stack in the same way.
    Vec2 stackedPoint(const Vec2& offset);

    Vec2 delta_;
    float height_ = 0.0f;
    int jumps_ = 0;
    Vec2 startPosition_;
    Vec2 previousPosition_;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    JumpTo* reverse() const override { return nullptr; }
    // The delta is fixed at start: position - the target's position.
    void start(Node* target) override;

private:
    Vec2 endPosition_;
};

class MoveBy : public JumpBy {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    MoveBy() = default;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    MoveTo* reverse() const override { return nullptr; }
    void start(Node* target) override;

private:
    Vec2 endPosition_;
};

}  // namespace engine
