/*
 * Defaults for an action that is done at once; start and stop change runId_, and stop keeps
 * originalTarget_.
 */
#include "engine/actions/Action.h"

namespace engine {

void Action::start(Node* target) {
    target_ = target;
    originalTarget_ = target;
    ++runId_;
}

void Action::stop() {
    target_ = nullptr;
    ++runId_;
}

void Action::step(float /*dt*/) {}

void Action::update(float /*t*/) {}

bool Action::isDone() const {
    return true;
}

}  // namespace engine
