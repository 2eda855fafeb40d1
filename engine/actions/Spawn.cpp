/*
 * Runs children side by side by giving each the same elapsed time divided by its own duration.
 * finished_ runs parallel to actions_ and marks the children already stopped, so update() skips
 * them and stop() does not stop them again.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>
#include <new>

#include "engine/actions/CompositeChildren.h"
#include "engine/base/Creation.h"

namespace engine {

Spawn* Spawn::create(const std::vector<Action*>& actions) {
    auto* spawn = new (std::nothrow) Spawn();
    return autoreleasedOrNull(spawn, spawn && spawn->initWithActions(actions));
}

bool Spawn::initWithActions(const std::vector<Action*>& actions) {
    if (!composite::checkChildren("Spawn", actions, false)) return false;
    float longest = 0.0f;
    for (Action* action : actions) {
        // The longest child sets the duration; with no children it stays 0.
        longest = std::max(longest, action->getDuration());
        actions_.push_back(action);
    }
    finished_.assign(actions_.size(), false);
    return IntervalAction::initWithDuration(longest);
}

Spawn* Spawn::clone() const {
    return composite::createFromCopies<Spawn>(actions_, false, [](const Action& a) { return a.clone(); });
}

Spawn* Spawn::reverse() const {
    return composite::createFromCopies<Spawn>(actions_, false, [](const Action& a) { return a.reverse(); });
}

void Spawn::start(Node* target) {
    IntervalAction::start(target);
    // Clearing the marks lets the same spawn be run again.
    finished_.assign(actions_.size(), false);
    for (Action* action : actions_) action->start(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) actions_[i]->stop();
        finished_[i] = true;
    }
    IntervalAction::stop();
}

void Spawn::update(float t) {
    if (!target_) return;
    const unsigned int run = runId_;
    const double T = timeAt(t);
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        Action* child = actions_[i];
        const double d = child->getDuration();
        // With durations 1 and 3 at T = 1.5, the first child gets 1 and is stopped, the second
        // gets 0.5. A zero-length child finishes here, before any division.
        if (T + TIME_TOLERANCE >= d) {
            child->update(1.0f);
            if (runId_ != run) return;
            child->stop();
            finished_[i] = true;
        } else {
            child->update(static_cast<float>(T / d));
            // The child's update may have stopped or restarted the spawn, so the remaining
            // children must not be touched by this pass.
            if (runId_ != run) return;
        }
    }
}

}  // namespace engine
