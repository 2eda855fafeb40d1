// Easings: each wraps an interval action (another easing included) and drives it with an
// eased time. reverse() reverses the inner action and swaps to the opposite family.
#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/base/Creation.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Subclasses supply the curve and the typed create, clone and reverse; timing comes from
// IntervalAction.
class ActionEase : public IntervalAction {
public:
    void start(Node* target) override;
    void stop() override;
    void update(float t) override;
    // Maps the easing's progress to the inner action's. The exponential, back and elastic curves
    // meet 0 and 1 at the ends; back and elastic leave that range in between.
    virtual float ease(float t) const = 0;
    // The easing keeps its own reference; the caller gets a plain pointer.
    IntervalAction* getInnerAction() const { return inner_.get(); }

protected:
    ActionEase() = default;
    // False (with a log line) for a null or never-ending inner action.
    bool initWithAction(IntervalAction* action);
    // Both give null when the copy cannot be made or is not an interval action.
    IntervalAction* innerClone() const;
    IntervalAction* innerReverse() const;
    // Initialises a freshly allocated easing and autoreleases it; null on failure.
    template <typename T>
    static T* finishCreate(T* ease, IntervalAction* action) {
        // Testing ease first keeps a failed allocation away from initWithAction. The cast selects
        // the base version even if T declares a method of that name.
        return autoreleasedOrNull(ease, ease && static_cast<ActionEase*>(ease)->initWithAction(action));
    }

    // Set by initWithAction and non-null in every easing that create returns, which is why start,
    // clone and reverse use it untested.
    RefPtr<IntervalAction> inner_;
};

// Easings with a rate: in t^rate, out t^(1/rate).
class EaseRateAction : public ActionEase {
public:
    float getRate() const { return rate_; }

protected:
    // The default of 1 leaves time unchanged in both directions.
    float rate_ = 1.0f;
};

// For rates above 1 the start is slow, as t^rate stays below t between the ends.
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(IntervalAction* action, float rate);
    EaseIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// Undoes EaseIn of the same rate: with rate 2, 0.5 becomes 0.25 there and 0.5 again here.
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(IntervalAction* action, float rate);
    EaseOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// Hardly moves at first: about 0.03 of the way at half time.
class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create(IntervalAction* action);
    EaseExponentialIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// Covers most of the way early: about 0.97 at half time.
class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(IntervalAction* action);
    EaseExponentialOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// Slow at both ends; it reverses into its own class.
class EaseExponentialInOut : public ActionEase {
public:
    static EaseExponentialInOut* create(IntervalAction* action);
    EaseExponentialInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// Overshoot s = 1.70158.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(IntervalAction* action);
    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// Passes the end by about a tenth of the way, then comes back to it.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(IntervalAction* action);
    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// The period is the length of one swing in units of t for the in and out forms; 0.3 gives a little
// over three swings.
class EaseElastic : public ActionEase {
public:
    float getPeriod() const { return period_; }

protected:
    float period_ = 0.3f;
};

// Swings with growing size around the start value before reaching the end.
class EaseElasticIn : public EaseElastic {
public:
    static EaseElasticIn* create(IntervalAction* action, float period = 0.3f);
    EaseElasticIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create(IntervalAction* action, float period = 0.3f);
    EaseElasticOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// The swing grows up to half time and fades after it, each half at half size.
class EaseElasticInOut : public EaseElastic {
public:
    static EaseElasticInOut* create(IntervalAction* action, float period = 0.3f);
    EaseElasticInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

}  // namespace engine
