// An action with a duration, stepped by the interval rule: the first tick sets the elapsed
// time to 0, later ticks add dt; update(t) gets elapsed / duration clamped to [0, 1], and
// exactly 1 once the duration is reached (within Action::TIME_TOLERANCE). isDone() reads the
// elapsed time only, so an override of step() without a first tick still ends.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class IntervalAction : public Action {
public:
    bool initWithDuration(float duration);
    float getDuration() const override { return duration_; }
    double getElapsed() const { return elapsed_; }

    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;

protected:
    IntervalAction() = default;
    // Progress for the current elapsed time.
    float progress() const;
    // The time into the action at progress t: exactly the duration from t = 1 on, so a
    // composite driven by update(t) reaches its children's ends without rounding.
    double timeAt(float t) const {
        return t >= 1.0f ? static_cast<double>(duration_) : static_cast<double>(t) * duration_;
    }

    double elapsed_ = 0.0;
    float duration_ = 0.0f;
    bool firstTick_ = true;
};

}  // namespace engine
