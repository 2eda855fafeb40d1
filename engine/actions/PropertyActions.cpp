/*
 * Moves a node's scale, rotation, opacity or colour from its current values towards a goal over
 * normalised time. The factories allocate without throwing, store the duration and goal, and pass
 * the result through autoreleasedOrNull together with the outcome of the setup. start() reads the
 * node's present values, and update(t) works from those and t alone, so rounding errors do not
 * build up between steps, but start() has to come first. clone() and reverse() pass on the
 * settings and not the captured values, so a copy must be started itself.
 */
#include "engine/actions/PropertyActions.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/base/Creation.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// Difference normalised to (-180, 180], so the rotation goes the shorter way.
float shorterWay(float from, float to) {
    // fmod keeps the sign of its first argument and leaves a value strictly between -360 and 360,
    // so one correction by a full turn is enough. From 350 to 10 the -340 becomes 20; from 10 to
    // 350 the 340 becomes -20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    // The test includes -180, so a half turn comes out as +180 whichever sign it had.
    if (d <= -180.0f) d += 360.0f;
    return d;
}

std::uint8_t lerpByte(std::uint8_t from, std::uint8_t to, float t) {
    const float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    // Clamping comes before the narrowing cast because t may lie outside 0 to 1: from 200 to 250
    // at t = 1.2 gives 260, which would wrap to 4 as a byte but is held at 255.
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

// ---- ScaleTo ------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new (std::nothrow) ScaleTo();
    // The && keeps initWithDuration from being called after a failed allocation, and the goal is
    // written only to an action that was set up.
    const bool ok = action && action->initWithDuration(duration);
    if (ok) {
        action->endX_ = scaleX;
        action->endY_ = scaleY;
    }
    return autoreleasedOrNull(action, ok);
}

ScaleTo* ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

void ScaleTo::start(Node* target) {
    IntervalAction::start(target);
    // Read again on each start, so a second run begins from whatever scale the node has by then.
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // From 1 to 3 at t = 0.25 this sets 1.5. The two axes are independent and may move in opposite
    // directions.
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

// ---- RotateTo -----------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float angle) {
    return create(duration, angle, angle);
}

RotateTo* RotateTo::create(float duration, float angleX, float angleY) {
    auto* action = new (std::nothrow) RotateTo();
    const bool ok = action && action->initWithDuration(duration);
    if (ok) {
        action->endX_ = angleX;
        action->endY_ = angleY;
    }
    return autoreleasedOrNull(action, ok);
}

RotateTo* RotateTo::create(float duration, const Vec3& rotation) {
    auto* action = new (std::nothrow) RotateTo();
    const bool ok = action && action->initWithDuration(duration);
    if (ok) {
        // This flag decides which set of fields clone(), start() and update() use; the other
        // factories leave it false and fill endX_ and endY_ instead.
        action->is3D_ = true;
        action->end3D_ = rotation;
    }
    return autoreleasedOrNull(action, ok);
}

RotateTo* RotateTo::clone() const {
    // Only the goal fields of the chosen mode were filled in, so the copy has to go through the
    // matching factory.
    return is3D_ ? create(duration_, end3D_) : create(duration_, endX_, endY_);
}

void RotateTo::start(Node* target) {
    IntervalAction::start(target);
    if (is3D_) {
        start3D_ = target->getRotation3D();
        diff3D_ = Vec3(shorterWay(start3D_.x, end3D_.x), shorterWay(start3D_.y, end3D_.y),
                       shorterWay(start3D_.z, end3D_.z));
    } else {
        startX_ = target->getXAxisRotation();
        startY_ = target->getYAxisRotation();
        // The difference is fixed at the start, so the direction cannot flip midway. The final
        // angle may be a full turn away from the one asked for: from 350 to 10 it stores 20 and
        // ends at 370.
        diffX_ = shorterWay(startX_, endX_);
        diffY_ = shorterWay(startY_, endY_);
    }
}

void RotateTo::update(float t) {
    if (!target_) return;
    if (is3D_) {
        target_->setRotation3D(start3D_ + diff3D_ * t);
    } else {
        target_->setAxisRotations(startX_ + diffX_ * t, startY_ + diffY_ * t);
    }
}

// ---- RotateBy -----------------------------------------------------------------------------

RotateBy* RotateBy::create(float duration, float angle) {
    auto* action = new (std::nothrow) RotateBy();
    const bool ok = action && action->initWithDuration(duration);
    // The angle is not normalised, so 720 makes two full turns.
    if (ok) action->angle_ = angle;
    return autoreleasedOrNull(action, ok);
}

RotateBy* RotateBy::clone() const {
    return create(duration_, angle_);
}

RotateBy* RotateBy::reverse() const {
    return create(duration_, -angle_);
}

void RotateBy::start(Node* target) {
    IntervalAction::start(target);
    startX_ = target->getXAxisRotation();
    startY_ = target->getYAxisRotation();
}

void RotateBy::update(float t) {
    if (!target_) return;
    // Both axes add the same amount to their own start, which keeps any difference between them.
    target_->setAxisRotations(startX_ + angle_ * t, startY_ + angle_ * t);
}

// ---- Fades --------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    auto* action = new (std::nothrow) FadeTo();
    return autoreleasedOrNull(action, action && action->initWithDuration(duration, opacity));
}

// FadeIn and FadeOut use this too, with 255 and 0 as their fixed goals.
bool FadeTo::initWithDuration(float duration, std::uint8_t opacity) {
    IntervalAction::initWithDuration(duration);
    to_ = opacity;
    return true;
}

FadeTo* FadeTo::clone() const {
    return create(duration_, to_);
}

void FadeTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    target_->setOpacity(lerpByte(from_, to_, t));
}

// The fade starts from the node's current opacity and does not jump to 0 first, so a node already
// at 255 shows no change.
FadeIn* FadeIn::create(float duration) {
    auto* action = new (std::nothrow) FadeIn();
    return autoreleasedOrNull(action, action && action->initWithDuration(duration, 255));
}

// The inherited clone would return a plain FadeTo, which lacks this class's reverse().
FadeIn* FadeIn::clone() const {
    return create(duration_);
}

// The opposite fade goes down to 0, not back to the opacity the node had before fading in.
Action* FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

FadeOut* FadeOut::create(float duration) {
    auto* action = new (std::nothrow) FadeOut();
    return autoreleasedOrNull(action, action && action->initWithDuration(duration, 0));
}

FadeOut* FadeOut::clone() const {
    return create(duration_);
}

Action* FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

// ---- TintTo -------------------------------------------------------------------------------

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* action = new (std::nothrow) TintTo();
    const bool ok = action && action->initWithDuration(duration);
    if (ok) action->to_ = color;
    return autoreleasedOrNull(action, ok);
}

TintTo* TintTo::create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return create(duration, Color3B(r, g, b));
}

TintTo* TintTo::clone() const {
    return create(duration_, to_);
}

void TintTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    // Each channel is rounded separately: 0 to 255 at t = 0.5 is 127.5, which becomes 128.
    target_->setColor(Color3B(lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)));
}

}  // namespace engine
