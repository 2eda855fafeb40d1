/*
 * Plays children in order by keeping a cursor, current_, over start times worked out once at
 * creation. update() turns normalised time into seconds and moves the cursor as far as that time
 * allows; it never moves back within a run. Once a never-ending last child is reached, step()
 * bypasses the interval timing and feeds that child directly.
 */
#include "engine/actions/Sequence.h"

#include <new>

#include "engine/actions/CompositeChildren.h"
#include "engine/base/Creation.h"

namespace engine {

Sequence* Sequence::create(const std::vector<Action*>& actions) {
    auto* sequence = new (std::nothrow) Sequence();
    return autoreleasedOrNull(sequence, sequence && sequence->initWithActions(actions));
}

bool Sequence::initWithActions(const std::vector<Action*>& actions) {
    if (!composite::checkChildren("Sequence", actions, true)) return false;
    double total = 0.0;
    for (Action* action : actions) {
        // Each child starts at the sum of the durations before it: 1, 0 and 2 give starts 0, 1 and
        // 1, with a total of 3.
        starts_.push_back(total);
        // A never-ending child adds nothing, so the sequence's duration is then the time until
        // that child begins.
        if (!action->isForever()) total += action->getDuration();
        actions_.push_back(action);
    }
    forever_ = !actions.empty() && actions.back()->isForever();
    return IntervalAction::initWithDuration(static_cast<float>(total));
}

Sequence* Sequence::clone() const {
    return composite::createFromCopies<Sequence>(actions_, false, [](const Action& a) { return a.clone(); });
}

Sequence* Sequence::reverse() const {
    return composite::createFromCopies<Sequence>(actions_, true, [](const Action& a) { return a.reverse(); });
}

void Sequence::start(Node* target) {
    IntervalAction::start(target);
    current_ = 0;
    currentStarted_ = false;
    inForever_ = false;
}

void Sequence::stop() {
    // After the last child finishes, current_ equals the number of children and must not be used
    // as an index.
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    IntervalAction::stop();
}

void Sequence::step(float dt) {
    if (inForever_) {
        if (target_) actions_.back()->step(dt);
        return;
    }
    IntervalAction::step(dt);
}

bool Sequence::isDone() const {
    return !forever_ && IntervalAction::isDone();
}

void Sequence::update(float t) {
    if (!target_ || inForever_) return;
    const unsigned int run = runId_;
    const double T = timeAt(t);
    while (current_ < actions_.size()) {
        Action* child = actions_[current_];
        const double start = starts_[current_];
        if (!currentStarted_) {
            if (T + TIME_TOLERANCE < start) return;
            child->start(target_);
            currentStarted_ = true;
            // The child's start may itself stop or restart the sequence, and then the cursor
            // belongs to another run.
            if (runId_ != run) return;
        }
        if (child->isForever()) {
            // The last child never ends: from here on it gets the sequence's steps.
            inForever_ = true;
            // The time past the child's start is passed on; a RepeatForever ignores it, as its
            // first step begins at zero.
            child->step(static_cast<float>(T - start));
            return;
        }
        const double d = child->getDuration();
        if (T + TIME_TOLERANCE >= start + d) {
            child->update(1.0f);
            if (runId_ != run) return;  // stopped (or restarted) from inside the child
            child->stop();
            currentStarted_ = false;
            ++current_;
            continue;
        }
        // A child of zero length has already finished in the branch above, so d is not zero here.
        child->update(static_cast<float>((T - start) / d));
        return;
    }
}

}  // namespace engine
