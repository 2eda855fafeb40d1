/*
 * Implements the timed actions as a pair of steps: `start` records where the target stands, and
 * `update` turns a progress t into a number or a point. The moving actions compute each point from
 * the start position, not from the last point, and shift that start by whatever else moved the
 * node in between. The "To" variants reuse the "By" code by working out their delta at start.
 * Objects come from the `create` functions autoreleased, and each clone is made from the settings
 * alone, without the running state.
 */
#include "toolkit/CustomActions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "engine/label/Label.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSprite.h"

namespace {

template <typename T>
T* finishCreate(T* action, bool ok) {
    // Deleting null is harmless, so one branch serves both a failed allocation and a failed init.
    // An action that gets past it belongs to the autorelease pool; a caller that keeps it must
    // retain it.
    if (!action || !ok) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

}  // namespace

// ---- ScoreJumpTo --------------------------------------------------------------------------

ScoreJumpTo* ScoreJumpTo::create(float duration, int from, int to) {
    auto* action = new (std::nothrow) ScoreJumpTo();
    const bool ok = action && action->initWithDuration(duration);
    if (ok) {
        action->from = from;
        action->to = to;
    }
    return finishCreate(action, ok);
}

ScoreJumpTo* ScoreJumpTo::clone() const {
    return create(duration_, from, to);
}

void ScoreJumpTo::start(engine::Node* target) {
    IntervalAction::start(target);
    // Time starts again from zero here, so the same action can be run more than once.
    elapsed_ = 0.0;
}

void ScoreJumpTo::step(float dt) {
    elapsed_ += dt;
    firstTick_ = false;
    update(progress());
}

void ScoreJumpTo::update(float t) {
    auto* label = dynamic_cast<engine::Label*>(target_);
    if (!label) return;
    // The cast drops the fraction towards zero: from 10 to 5 at t = 0.5 gives 7.5 and shows 7. The
    // sum is done in float, so numbers beyond 16777216 may be rounded.
    const int value = static_cast<int>(static_cast<float>(from) + static_cast<float>(to - from) * t);
    // Room for the longest int, "-2147483648", which takes 11 characters and the NUL.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    label->setString(text);
    label->setTag(value);
}

// ---- JumpByCustom -------------------------------------------------------------------------

JumpByCustom* JumpByCustom::create(float duration, const engine::Vec2& delta, float height, int jumps, bool rotate) {
    auto* action = new (std::nothrow) JumpByCustom();
    return finishCreate(action, action && action->initJump(duration, delta, height, jumps, rotate));
}

bool JumpByCustom::initJump(float duration, const engine::Vec2& d, float h, int j, bool r) {
    // Zero passes: the hop term in `update` is then 0 throughout and the node moves straight along
    // delta.
    if (j < 0) return false;
    initWithDuration(duration);
    delta = d;
    height = h;
    jumps = j;
    rotate = r;
    return true;
}

JumpByCustom* JumpByCustom::clone() const {
    return create(duration_, delta, height, jumps, rotate);
}

JumpByCustom* JumpByCustom::reverse() const {
    // Only the path is turned round; the height keeps its sign, so the way back hops in the same
    // direction as the way out.
    return create(duration_, -delta, height, jumps, rotate);
}

void JumpByCustom::start(engine::Node* target) {
    IntervalAction::start(target);
    startPosition = target->getPosition();
    previousPosition = startPosition;
}

void JumpByCustom::update(float t) {
    if (!target_) return;
    // f is the position inside the current hop, from 0 up to 1, and 4f(1 - f) is a parabola that
    // peaks at 1. With 2 jumps, t = 0.25 gives f = 0.5 and the full height; t = 1 gives f = 0, so
    // the node lands exactly on delta.
    const float f = std::fmod(t * static_cast<float>(jumps), 1.0f);
    const float y = height * 4.0f * f * (1.0f - f) + delta.y * t;
    const float x = delta.x * t;
    // Whatever else moved the node since the last step stays in effect.
    const engine::Vec2 current = target_->getPosition();
    // If the last step left the node at x = 10 and something else moved it to 13, the start shifts
    // by 3 and all later points carry that shift.
    startPosition += current - previousPosition;
    const engine::Vec2 next = startPosition + engine::Vec2(x, y);
    target_->setPosition(next);
    if (rotate) {
        // Must run before previousPosition is overwritten below, as it needs both ends of the
        // step. A step to the right gives atan2(-10, 0), that is -90 degrees. With no movement
        // atan2(0, 0) is 0, and the rotation becomes 0.
        const double degrees = std::atan2(static_cast<double>(previousPosition.x - next.x),
                                          static_cast<double>(previousPosition.y - next.y)) * 57.29578;
        target_->setRotation(static_cast<float>(degrees));
    }
    previousPosition = next;
}

// ---- JumpToCustom -------------------------------------------------------------------------

JumpToCustom* JumpToCustom::create(float duration, const engine::Vec2& end, float height, int jumps, bool rotate) {
    auto* action = new (std::nothrow) JumpToCustom();
    // The zero delta is a placeholder; the real one depends on where the target stands and is set
    // in `start`.
    const bool ok = action && action->initJump(duration, engine::Vec2::ZERO, height, jumps, rotate);
    if (ok) action->endPosition = end;
    return finishCreate(action, ok);
}

JumpToCustom* JumpToCustom::clone() const {
    return create(duration_, endPosition, height, jumps, rotate);
}

void JumpToCustom::start(engine::Node* target) {
    JumpByCustom::start(target);
    // The base start has to run first, since it fills startPosition. From (10, 20) to (110, 20)
    // the delta is (100, 0). It stays fixed during the run, so if something else pushes the node
    // by 5, it ends 5 past endPosition.
    delta = endPosition - startPosition;
}

// ---- MoveByCustom -------------------------------------------------------------------------

MoveByCustom* MoveByCustom::create(float duration, const engine::Vec2& d, std::function<void(engine::Vec2)> onMove) {
    auto* action = new (std::nothrow) MoveByCustom();
    const bool ok = action && action->initWithDuration(duration);
    if (ok) {
        action->delta = d;
        action->funcOnMove = std::move(onMove);
    }
    return finishCreate(action, ok);
}

MoveByCustom* MoveByCustom::clone() const {
    // The hook is copied with its captures, so whatever these point to must outlive the clone too.
    return create(duration_, delta, funcOnMove);
}

void MoveByCustom::start(engine::Node* target) {
    IntervalAction::start(target);
    startPosition = target->getPosition();
    previousPosition = startPosition;
    finished = false;
}

void MoveByCustom::step(float dt) {
    // The first tick ignores dt and updates with zero elapsed time, so the path begins at its
    // start point however long the frame before it was.
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0.0;
    } else {
        elapsed_ += dt;
    }
    update(progress());
}

void MoveByCustom::update(float t) {
    if (!target_) return;
    startPosition += target_->getPosition() - previousPosition;
    const engine::Vec2 next = startPosition + delta * t;
    if (funcOnMove) {
        // The node stays where it is; only motion from elsewhere is stacked next time.
        funcOnMove(next);
    } else {
        place(next);
    }
    // Read back instead of taken from `next`, because with a hook the node need not be there. A
    // move made by the hook itself is thus not counted as outside motion. The hook is caller code
    // that could end this action, hence the second test of target_.
    if (target_) previousPosition = target_->getPosition();
    if (t >= 1.0f) finished = true;
}

// ---- MoveToCustom -------------------------------------------------------------------------

MoveToCustom* MoveToCustom::create(float duration, const engine::Vec2& end, std::function<void(engine::Vec2)> onMove) {
    auto* action = new (std::nothrow) MoveToCustom();
    const bool ok = action && action->initWithDuration(duration);
    if (ok) {
        action->endPosition = end;
        action->funcOnMove = std::move(onMove);
    }
    return finishCreate(action, ok);
}

MoveToCustom* MoveToCustom::clone() const {
    return create(duration_, endPosition, funcOnMove);
}

void MoveToCustom::start(engine::Node* target) {
    MoveByCustom::start(target);
    // Needs the startPosition just recorded by the base start, and is worked out anew on each run.
    delta = endPosition - startPosition;
}

void MoveByCustom::place(const engine::Vec2& point) {
    if (auto* sprite = dynamic_cast<WSprite*>(target_)) {
        sprite->setPosition(point);
    } else {
        target_->setPosition(point);
    }
}

// ---- AutoCleanObject ----------------------------------------------------------------------

AutoCleanObject* AutoCleanObject::create() {
    auto* action = new (std::nothrow) AutoCleanObject();
    return finishCreate(action, action != nullptr);
}

AutoCleanObject* AutoCleanObject::clone() const {
    return create();
}

void AutoCleanObject::update(float /*t*/) {
    execute();
}

void AutoCleanObject::execute() {
    if (cleaned || !target_) return;
    // Set before the pool call, which can stop the sequence running this action, so a repeated
    // call finds the work done. It is not reset: another use needs a clone, which starts with it
    // false.
    cleaned = true;
    // Holds a reference so that the node lives until cleanObject returns, even if the pool drops
    // the others on the way.
    engine::RefPtr<engine::Node> keep(target_);
    WPoolManager::getInstance()->cleanObject(keep.get(), true, true);
}
