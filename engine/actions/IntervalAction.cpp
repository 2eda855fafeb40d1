/*
 * Turns frame times into progress: start rewinds the clock, step advances it, and update receives
 * the resulting fraction.
 */
#include "engine/actions/IntervalAction.h"

#include <algorithm>

namespace engine {

bool IntervalAction::initWithDuration(float duration) {
    // A negative duration becomes 0.
    duration_ = std::max(0.0f, duration);
    elapsed_ = 0.0;
    firstTick_ = true;
    return true;
}

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0.0;
    firstTick_ = true;
}

void IntervalAction::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0.0;
    } else {
        elapsed_ += dt;
    }
    update(progress());
}

float IntervalAction::progress() const {
    // Tested before the division, so a zero duration gives 1 instead of dividing by zero.
    if (duration_ <= 0.0f || isDone()) return 1.0f;
    return std::clamp(static_cast<float>(elapsed_ / duration_), 0.0f, 1.0f);
}

bool IntervalAction::isDone() const {
    return elapsed_ + TIME_TOLERANCE >= duration_;
}

}  // namespace engine
