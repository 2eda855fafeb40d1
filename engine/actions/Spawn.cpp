#include "engine/actions/Spawn.h"

#include <algorithm>
#include <new>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"

namespace engine {

Spawn* Spawn::create(const std::vector<Action*>& actions) {
    auto* spawn = new (std::nothrow) Spawn();
    if (!spawn || !spawn->initWithActions(actions)) {
        delete spawn;
        return nullptr;
    }
    spawn->autorelease();
    return spawn;
}

bool Spawn::initWithActions(const std::vector<Action*>& actions) {
    float longest = 0.0f;
    for (Action* action : actions) {
        if (!action) {
            log("Spawn: null action refused");
            return false;
        }
        if (action->isForever()) {
            log("Spawn: a never-ending action cannot be part of a spawn");
            return false;
        }
    }
    for (Action* action : actions) {
        longest = std::max(longest, action->getDuration());
        actions_.push_back(action);
    }
    finished_.assign(actions_.size(), false);
    return IntervalAction::initWithDuration(longest);
}

Spawn* Spawn::clone() const {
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

Spawn* Spawn::reverse() const {
    std::vector<RefPtr<Action>> hold;
    std::vector<Action*> reversed;
    for (Action* action : actions_) {
        Action* r = action->reverse();
        if (!r) return nullptr;
        hold.emplace_back(r);
        reversed.push_back(r);
    }
    return create(reversed);
}

void Spawn::start(Node* target) {
    IntervalAction::start(target);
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
    const double T = t >= 1.0f ? static_cast<double>(duration_) : static_cast<double>(t) * duration_;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        Action* child = actions_[i];
        const double d = child->getDuration();
        if (T + TIME_TOLERANCE >= d) {
            child->update(1.0f);
            if (runId_ != run) return;
            child->stop();
            finished_[i] = true;
        } else {
            child->update(static_cast<float>(T / d));
            if (runId_ != run) return;
        }
    }
}

}  // namespace engine
