#include "toolkit/CustomActions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "engine/base/Creation.h"
#include "engine/base/RefPtr.h"
#include "engine/label/Label.h"
#include "engine/scene/Node.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSprite.h"

// ---- ScoreJumpTo --------------------------------------------------------------------------

ScoreJumpTo* ScoreJumpTo::create(float duration, int from, int to) {
    auto* action = new (std::nothrow) ScoreJumpTo();
    const bool ok = action && action->initWithDuration(duration);
    if (ok) {
        action->from = from;
        action->to = to;
    }
    return engine::autoreleasedOrNull(action, ok);
}

ScoreJumpTo* ScoreJumpTo::clone() const {
    return create(duration_, from, to);
}

void ScoreJumpTo::start(engine::Node* target) {
    IntervalAction::start(target);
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
    const int value = static_cast<int>(static_cast<float>(from) + static_cast<float>(to - from) * t);
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    label->setString(text);
    label->setTag(value);
}

// ---- JumpByCustom -------------------------------------------------------------------------

JumpByCustom* JumpByCustom::create(float duration, const engine::Vec2& delta, float height, int jumps, bool rotate) {
    auto* action = new (std::nothrow) JumpByCustom();
    return engine::autoreleasedOrNull(action, action && action->initJump(duration, delta, height, jumps, rotate));
}

bool JumpByCustom::initJump(float duration, const engine::Vec2& d, float h, int j, bool r) {
    // Refused here, before the engine's initialiser would log it.
    if (j < 0) return false;
    rotate = r;
    return initWithDuration(duration, d, h, j);
}

JumpByCustom* JumpByCustom::clone() const {
    return create(duration_, delta_, height_, jumps_, rotate);
}

JumpByCustom* JumpByCustom::reverse() const {
    return create(duration_, -delta_, height_, jumps_, rotate);
}

void JumpByCustom::update(float t) {
    if (!target_) return;
    const engine::Vec2 previous = previousPosition_;
    engine::JumpBy::update(t);
    if (rotate) {
        const engine::Vec2 next = previousPosition_;
        const double degrees = std::atan2(static_cast<double>(previous.x - next.x),
                                          static_cast<double>(previous.y - next.y)) * 57.29578;
        target_->setRotation(static_cast<float>(degrees));
    }
}

// ---- JumpToCustom -------------------------------------------------------------------------

JumpToCustom* JumpToCustom::create(float duration, const engine::Vec2& end, float height, int jumps, bool rotate) {
    auto* action = new (std::nothrow) JumpToCustom();
    const bool ok = action && action->initJump(duration, engine::Vec2::ZERO, height, jumps, rotate);
    if (ok) action->endPosition = end;
    return engine::autoreleasedOrNull(action, ok);
}

JumpToCustom* JumpToCustom::clone() const {
    return create(duration_, endPosition, height_, jumps_, rotate);
}

void JumpToCustom::start(engine::Node* target) {
    JumpByCustom::start(target);
    delta_ = endPosition - startPosition_;
}

// ---- MoveByCustom -------------------------------------------------------------------------

MoveByCustom* MoveByCustom::create(float duration, const engine::Vec2& d, std::function<void(engine::Vec2)> onMove) {
    auto* action = new (std::nothrow) MoveByCustom();
    return engine::autoreleasedOrNull(action, action && action->initMove(duration, d, std::move(onMove)));
}

bool MoveByCustom::initMove(float duration, const engine::Vec2& d, std::function<void(engine::Vec2)> onMove) {
    funcOnMove = std::move(onMove);
    return initWithDuration(duration, d, 0.0f, 0);
}

MoveByCustom* MoveByCustom::clone() const {
    return create(duration_, delta_, funcOnMove);
}

void MoveByCustom::start(engine::Node* target) {
    engine::JumpBy::start(target);
    finished = false;
}

void MoveByCustom::update(float t) {
    if (!target_) return;
    const engine::Vec2 next = stackedPoint(offsetAt(t));
    if (funcOnMove) {
        // The node stays where it is; only motion from elsewhere is stacked next time.
        funcOnMove(next);
    } else {
        place(next);
    }
    if (target_) previousPosition_ = target_->getPosition();
    if (t >= 1.0f) finished = true;
}

// ---- MoveToCustom -------------------------------------------------------------------------

MoveToCustom* MoveToCustom::create(float duration, const engine::Vec2& end, std::function<void(engine::Vec2)> onMove) {
    auto* action = new (std::nothrow) MoveToCustom();
    const bool ok = action && action->initMove(duration, engine::Vec2::ZERO, std::move(onMove));
    if (ok) action->endPosition = end;
    return engine::autoreleasedOrNull(action, ok);
}

MoveToCustom* MoveToCustom::clone() const {
    return create(duration_, endPosition, funcOnMove);
}

void MoveToCustom::start(engine::Node* target) {
    MoveByCustom::start(target);
    delta_ = endPosition - startPosition_;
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
    return engine::autoreleasedOrNull(action, action != nullptr);
}

AutoCleanObject* AutoCleanObject::clone() const {
    return create();
}

void AutoCleanObject::update(float /*t*/) {
    execute();
}

void AutoCleanObject::execute() {
    if (cleaned || !target_) return;
    cleaned = true;
    engine::RefPtr<engine::Node> keep(target_);
    WPoolManager::getInstance()->cleanObject(keep.get(), true, true);
}
