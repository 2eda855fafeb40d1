/*
 * Runs an inner action again and again, either a set number of times or without end. Repeat maps
 * its own normalised time onto whole cycles and counts the finished ones, while RepeatForever adds
 * up the step times itself. Both hold the inner action, refuse one that never ends because they
 * need its duration to find the cycle boundaries, and compare runId_ after updating it to notice
 * that they were stopped or restarted meanwhile.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>
#include <new>

#include "engine/base/Log.h"

namespace engine {

// ---- Repeat -------------------------------------------------------------------------------

Repeat* Repeat::create(Action* action, unsigned int times) {
    if (!action || action->isForever()) {
        log("Repeat: a null or never-ending action refused");
        return nullptr;
    }
    auto* repeat = new (std::nothrow) Repeat();
    if (!repeat) return nullptr;
    repeat->inner_ = action;
    repeat->times_ = times;
    repeat->initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
    repeat->autorelease();
    return repeat;
}

Repeat* Repeat::clone() const {
    Action* copy = inner_->clone();
    return copy ? create(copy, times_) : nullptr;
}

// An inner action that has no reverse makes the whole result null.
Repeat* Repeat::reverse() const {
    Action* r = inner_->reverse();
    return r ? create(r, times_) : nullptr;
}

void Repeat::start(Node* target) {
    IntervalAction::start(target);
    completed_ = 0;
    innerStarted_ = false;
}

void Repeat::stop() {
    // The inner action is stopped only between its own start and stop, so a finished cycle is not
    // stopped twice.
    if (innerStarted_) inner_->stop();
    innerStarted_ = false;
    IntervalAction::stop();
}

void Repeat::update(float t) {
    if (!target_) return;
    const unsigned int run = runId_;
    const double d = inner_->getDuration();
    // At the end the total is recomputed in double, because duration_ was rounded to float and
    // could fall just short of the last cycle's end.
    const double T = t >= 1.0f ? static_cast<double>(d) * times_ : static_cast<double>(t) * duration_;
    while (completed_ < times_) {
        const double cycleStart = d * completed_;
        if (!innerStarted_) {
            if (T + TIME_TOLERANCE < cycleStart) return;
            inner_->start(target_);
            innerStarted_ = true;
        }
        // One call can finish several cycles. With d = 2 and three runs, T = 5 completes two and
        // gives the third (5 - 4) / 2 = 0.5.
        if (T + TIME_TOLERANCE >= cycleStart + d) {
            inner_->update(1.0f);
            if (runId_ != run) return;
            inner_->stop();
            innerStarted_ = false;
            ++completed_;
            continue;
        }
        inner_->update(static_cast<float>((T - cycleStart) / d));
        return;
    }
}

// ---- RepeatForever ------------------------------------------------------------------------

RepeatForever* RepeatForever::create(Action* action) {
    if (!action || action->isForever()) {
        log("RepeatForever: a null or never-ending action refused");
        return nullptr;
    }
    auto* repeat = new (std::nothrow) RepeatForever();
    if (!repeat) return nullptr;
    repeat->inner_ = action;
    repeat->autorelease();
    return repeat;
}

RepeatForever* RepeatForever::clone() const {
    Action* copy = inner_->clone();
    return copy ? create(copy) : nullptr;
}

void RepeatForever::start(Node* target) {
    Action::start(target);
    cycleElapsed_ = 0.0;
    firstTick_ = true;
    inner_->start(target);
}

void RepeatForever::stop() {
    if (target_) inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    const unsigned int run = runId_;
    // The first step shows the cycle at time zero, whatever dt is.
    if (firstTick_) {
        firstTick_ = false;
        cycleElapsed_ = 0.0;
    } else {
        cycleElapsed_ += dt;
    }
    const double d = inner_->getDuration();
    // Without this branch the loop below would not end, since subtracting zero leaves the elapsed
    // time unchanged.
    if (d <= 0.0) {
        // A zero-length cycle runs once per step.
        inner_->update(1.0f);
        if (runId_ != run) return;
        inner_->stop();
        inner_->start(target_);
        cycleElapsed_ = 0.0;
        return;
    }
    // With d = 1 and 2.5 elapsed, two cycles finish here and the third is updated to 0.5.
    while (cycleElapsed_ + TIME_TOLERANCE >= d) {
        inner_->update(1.0f);
        if (runId_ != run) return;
        inner_->stop();
        inner_->start(target_);
        cycleElapsed_ -= d;  // the leftover carries into the next cycle
    }
    // The tolerance can end a cycle slightly early and leave a tiny negative remainder, which the
    // clamp turns into 0.
    inner_->update(static_cast<float>(std::clamp(cycleElapsed_ / d, 0.0, 1.0)));
}

}  // namespace engine
