#include "engine/actions/Sequence.h"

#include <new>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"

namespace engine {

Sequence* Sequence::create(const std::vector<Action*>& actions) {
    auto* sequence = new (std::nothrow) Sequence();
    if (!sequence || !sequence->initWithActions(actions)) {
        delete sequence;
        return nullptr;
    }
    sequence->autorelease();
    return sequence;
}

bool Sequence::initWithActions(const std::vector<Action*>& actions) {
    double total = 0.0;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        Action* action = actions[i];
        if (!action) {
            log("Sequence: null action refused");
            return false;
        }
        if (action->isForever() && i + 1 != actions.size()) {
            log("Sequence: a never-ending action may only be the last one");
            return false;
        }
    }
    for (Action* action : actions) {
        starts_.push_back(total);
        if (!action->isForever()) total += action->getDuration();
        actions_.push_back(action);
    }
    forever_ = !actions.empty() && actions.back()->isForever();
    return IntervalAction::initWithDuration(static_cast<float>(total));
}

Sequence* Sequence::clone() const {
    std::vector<RefPtr<Action>> hold;
    std::vector<Action*> copies;
    for (Action* action : actions_) {
        Action* copy = action->clone();
        if (!copy) return nullptr;
        hold.emplace_back(copy);
        copies.push_back(copy);
    }
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<RefPtr<Action>> hold;
    std::vector<Action*> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        Action* r = (*it)->reverse();
        if (!r) return nullptr;
        hold.emplace_back(r);
        reversed.push_back(r);
    }
    return create(reversed);
}

void Sequence::start(Node* target) {
    IntervalAction::start(target);
    current_ = 0;
    currentStarted_ = false;
    inForever_ = false;
}

void Sequence::stop() {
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
    const double T = t >= 1.0f ? static_cast<double>(duration_) : static_cast<double>(t) * duration_;
    while (current_ < actions_.size()) {
        Action* child = actions_[current_];
        const double start = starts_[current_];
        if (!currentStarted_) {
            if (T + TIME_TOLERANCE < start) return;
            child->start(target_);
            currentStarted_ = true;
            if (runId_ != run) return;
        }
        if (child->isForever()) {
            // The last child never ends: from here on it gets the sequence's steps.
            inForever_ = true;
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
        child->update(static_cast<float>((T - start) / d));
        return;
    }
}

}  // namespace engine
