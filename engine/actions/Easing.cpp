/*
 * Reshapes the progress of a wrapped interval action. The base class copies the inner duration,
 * starts and stops the inner action along with itself, and passes ease(t) to the inner update; it
 * never calls the inner step, so the easing's own clock is the one that counts. Each create stores
 * its parameter, if it has one, before finishCreate runs the shared checks. clone and reverse
 * first copy the inner action and give null when no such copy exists.
 */
#include "engine/actions/Easing.h"

#include <cmath>
#include <new>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Sets how far the back curves leave the range 0 to 1: the in curve dips to about -0.1 near t =
// 0.42.
constexpr double kBackOvershoot = 1.70158;


}  // namespace

// ---- Base ---------------------------------------------------------------------------------

bool ActionEase::initWithAction(IntervalAction* action) {
    if (!action || action->isForever()) {
        log("Easing: a null or never-ending action refused");
        return false;
    }
    // The duration is read once, here; the easing does not follow a later change to the inner
    // action's duration.
    inner_ = action;
    return IntervalAction::initWithDuration(action->getDuration());
}

IntervalAction* ActionEase::innerClone() const {
    // The cast gives null both for a null copy and for one that is not an interval action, so
    // callers test a single value.
    return dynamic_cast<IntervalAction*>(inner_->clone());
}

IntervalAction* ActionEase::innerReverse() const {
    // Null for an inner action without a reverse, such as MoveTo, and the easing then has no
    // reverse either.
    return dynamic_cast<IntervalAction*>(inner_->reverse());
}

void ActionEase::start(Node* target) {
    IntervalAction::start(target);
    // The inner start records what it needs from the target, such as a move's start position, so
    // it must run before the first update.
    inner_->start(target);
}

void ActionEase::stop() {
    // An easing without a target leaves its inner action alone. The test comes before the base
    // stop, while target_ still tells whether the easing was running.
    if (target_) inner_->stop();
    IntervalAction::stop();
}

void ActionEase::update(float t) {
    if (!target_) return;
    // Nothing is clamped here: back and elastic curves hand the inner action values below 0 or
    // above 1, which carry it past its ends.
    inner_->update(ease(t));
}

// ---- Rate ---------------------------------------------------------------------------------

EaseIn* EaseIn::create(IntervalAction* action, float rate) {
    auto* ease = new (std::nothrow) EaseIn();
    if (ease) ease->rate_ = rate;
    return finishCreate(ease, action);
}
EaseIn* EaseIn::clone() const {
    IntervalAction* inner = innerClone();
    return inner ? create(inner, rate_) : nullptr;
}
ActionEase* EaseIn::reverse() const {
    IntervalAction* inner = innerReverse();
    // The rate is kept, so t^3 turns into t^(1/3).
    return inner ? static_cast<ActionEase*>(EaseOut::create(inner, rate_)) : nullptr;
}
float EaseIn::ease(float t) const {
    // With rate 2, t = 0.5 gives 0.25.
    return static_cast<float>(std::pow(static_cast<double>(t), static_cast<double>(rate_)));
}

EaseOut* EaseOut::create(IntervalAction* action, float rate) {
    auto* ease = new (std::nothrow) EaseOut();
    if (ease) ease->rate_ = rate;
    return finishCreate(ease, action);
}
EaseOut* EaseOut::clone() const {
    IntervalAction* inner = innerClone();
    return inner ? create(inner, rate_) : nullptr;
}
ActionEase* EaseOut::reverse() const {
    IntervalAction* inner = innerReverse();
    return inner ? static_cast<ActionEase*>(EaseIn::create(inner, rate_)) : nullptr;
}
float EaseOut::ease(float t) const {
    // With rate 2, t = 0.25 gives 0.5.
    return static_cast<float>(std::pow(static_cast<double>(t), 1.0 / static_cast<double>(rate_)));
}

// ---- Exponential --------------------------------------------------------------------------

EaseExponentialIn* EaseExponentialIn::create(IntervalAction* action) {
    return finishCreate(new (std::nothrow) EaseExponentialIn(), action);
}
EaseExponentialIn* EaseExponentialIn::clone() const {
    IntervalAction* inner = innerClone();
    return inner ? create(inner) : nullptr;
}
ActionEase* EaseExponentialIn::reverse() const {
    IntervalAction* inner = innerReverse();
    return inner ? static_cast<ActionEase*>(EaseExponentialOut::create(inner)) : nullptr;
}
float EaseExponentialIn::ease(float t) const {
    // At t = 0 the formula would give 2^-10, about 0.001, and the node would jump off its start
    // value; t = 1 needs no such case, since 2^0 is 1.
    return t == 0.0f ? 0.0f : static_cast<float>(std::pow(2.0, 10.0 * (t - 1.0)));
}

EaseExponentialOut* EaseExponentialOut::create(IntervalAction* action) {
    return finishCreate(new (std::nothrow) EaseExponentialOut(), action);
}
EaseExponentialOut* EaseExponentialOut::clone() const {
    IntervalAction* inner = innerClone();
    return inner ? create(inner) : nullptr;
}
ActionEase* EaseExponentialOut::reverse() const {
    IntervalAction* inner = innerReverse();
    return inner ? static_cast<ActionEase*>(EaseExponentialIn::create(inner)) : nullptr;
}
float EaseExponentialOut::ease(float t) const {
    // At t = 1 the formula stops at about 0.999, so the end is returned exactly and the inner
    // action reaches its final value.
    return t == 1.0f ? 1.0f : static_cast<float>(1.0 - std::pow(2.0, -10.0 * t));
}

EaseExponentialInOut* EaseExponentialInOut::create(IntervalAction* action) {
    return finishCreate(new (std::nothrow) EaseExponentialInOut(), action);
}
EaseExponentialInOut* EaseExponentialInOut::clone() const {
    IntervalAction* inner = innerClone();
    return inner ? create(inner) : nullptr;
}
ActionEase* EaseExponentialInOut::reverse() const {
    IntervalAction* inner = innerReverse();
    // The curve is symmetric about its midpoint, so its opposite is the same class and only the
    // inner action is reversed.
    return inner ? static_cast<ActionEase*>(EaseExponentialInOut::create(inner)) : nullptr;
}
float EaseExponentialInOut::ease(float t) const {
    if (t == 0.0f || t == 1.0f) return t;
    // Each half of the run gets its own unit of u. At t = 0.25, u = 0.5 gives about 0.016; at t =
    // 0.5 the second formula gives 0.5, where the first one ends.
    const double u = 2.0 * t;
    if (u < 1.0) return static_cast<float>(0.5 * std::pow(2.0, 10.0 * (u - 1.0)));
    return static_cast<float>(0.5 * (2.0 - std::pow(2.0, -10.0 * (u - 1.0))));
}

// ---- Back ---------------------------------------------------------------------------------

EaseBackIn* EaseBackIn::create(IntervalAction* action) {
    return finishCreate(new (std::nothrow) EaseBackIn(), action);
}
EaseBackIn* EaseBackIn::clone() const {
    IntervalAction* inner = innerClone();
    return inner ? create(inner) : nullptr;
}
ActionEase* EaseBackIn::reverse() const {
    IntervalAction* inner = innerReverse();
    return inner ? static_cast<ActionEase*>(EaseBackOut::create(inner)) : nullptr;
}
float EaseBackIn::ease(float t) const {
    const double s = kBackOvershoot;
    // Negative while t is below s / (s + 1), about 0.63: t = 0.5 gives about -0.088. At t = 1 the
    // bracket is 1.
    return static_cast<float>(t * t * ((s + 1.0) * t - s));
}

EaseBackOut* EaseBackOut::create(IntervalAction* action) {
    return finishCreate(new (std::nothrow) EaseBackOut(), action);
}
EaseBackOut* EaseBackOut::clone() const {
    IntervalAction* inner = innerClone();
    return inner ? create(inner) : nullptr;
}
ActionEase* EaseBackOut::reverse() const {
    IntervalAction* inner = innerReverse();
    return inner ? static_cast<ActionEase*>(EaseBackIn::create(inner)) : nullptr;
}
float EaseBackOut::ease(float t) const {
    const double s = kBackOvershoot;
    const double u = t - 1.0;
    // The in curve turned around, with u running from -1 to 0: t = 0.5 gives about 1.088, and t =
    // 1 gives 1.
    return static_cast<float>(u * u * ((s + 1.0) * u + s) + 1.0);
}

// ---- Elastic ------------------------------------------------------------------------------

EaseElasticIn* EaseElasticIn::create(IntervalAction* action, float period) {
    auto* ease = new (std::nothrow) EaseElasticIn();
    if (ease) ease->period_ = period;
    return finishCreate(ease, action);
}
EaseElasticIn* EaseElasticIn::clone() const {
    IntervalAction* inner = innerClone();
    return inner ? create(inner, period_) : nullptr;
}
ActionEase* EaseElasticIn::reverse() const {
    IntervalAction* inner = innerReverse();
    return inner ? static_cast<ActionEase*>(EaseElasticOut::create(inner, period_)) : nullptr;
}
float EaseElasticIn::ease(float t) const {
    if (t == 0.0f || t == 1.0f) return t;
    const double p = period_;
    const double u = t - 1.0;
    // The quarter-period shift puts the sine at -1 when u = 0, so the leading minus brings the
    // curve to 1 at the end. With period 0.3, t = 0.85 gives about -0.35.
    return static_cast<float>(-std::pow(2.0, 10.0 * u) * std::sin((u - p / 4.0) * 2.0 * kPi / p));
}

EaseElasticOut* EaseElasticOut::create(IntervalAction* action, float period) {
    auto* ease = new (std::nothrow) EaseElasticOut();
    if (ease) ease->period_ = period;
    return finishCreate(ease, action);
}
EaseElasticOut* EaseElasticOut::clone() const {
    IntervalAction* inner = innerClone();
    return inner ? create(inner, period_) : nullptr;
}
ActionEase* EaseElasticOut::reverse() const {
    IntervalAction* inner = innerReverse();
    return inner ? static_cast<ActionEase*>(EaseElasticIn::create(inner, period_)) : nullptr;
}
float EaseElasticOut::ease(float t) const {
    if (t == 0.0f || t == 1.0f) return t;
    const double p = period_;
    // The swing fades as t grows and settles on 1. With period 0.3, t = 0.15 gives about 1.35.
    return static_cast<float>(std::pow(2.0, -10.0 * t) * std::sin((t - p / 4.0) * 2.0 * kPi / p) + 1.0);
}

EaseElasticInOut* EaseElasticInOut::create(IntervalAction* action, float period) {
    auto* ease = new (std::nothrow) EaseElasticInOut();
    if (ease) ease->period_ = period;
    return finishCreate(ease, action);
}
EaseElasticInOut* EaseElasticInOut::clone() const {
    IntervalAction* inner = innerClone();
    return inner ? create(inner, period_) : nullptr;
}
ActionEase* EaseElasticInOut::reverse() const {
    IntervalAction* inner = innerReverse();
    return inner ? static_cast<ActionEase*>(EaseElasticInOut::create(inner, period_)) : nullptr;
}
float EaseElasticInOut::ease(float t) const {
    if (t == 0.0f || t == 1.0f) return t;
    const double p = period_;
    // Runs from -1 to 1, so its sign picks the half. At u = 0 the wave is -1 and both formulas
    // give 0.5, which joins the halves without a jump.
    const double u = 2.0 * t - 1.0;
    const double wave = std::sin((u - p / 4.0) * 2.0 * kPi / p);
    if (u < 0.0) return static_cast<float>(-0.5 * std::pow(2.0, 10.0 * u) * wave);
    return static_cast<float>(0.5 * std::pow(2.0, -10.0 * u) * wave + 1.0);
}

}  // namespace engine
