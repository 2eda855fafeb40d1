/*
 * Moves a percentage in a straight line from the value read at start to the target percent.
 */
#include "engine/actions/ProgressTo.h"

#include <new>

#include "engine/base/Creation.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ProgressTo* ProgressTo::create(float duration, float percent) {
    auto* action = new (std::nothrow) ProgressTo();
    if (autoreleasedOrNull(action, action && action->initWithDuration(duration)) == nullptr) return nullptr;
    action->to_ = percent;
    return action;
}

ProgressTo* ProgressTo::clone() const {
    return create(duration_, to_);
}

void ProgressTo::start(Node* target) {
    IntervalAction::start(target);
    // Looked up at each start, so a reused action follows its new target; the cast gives null for
    // a node that does not implement the interface.
    progress_ = dynamic_cast<PercentageTarget*>(target);
    if (progress_) {
        from_ = progress_->getPercentage();
    } else {
        log("ProgressTo: the target is not a progress display; nothing to do");
    }
}

void ProgressTo::update(float t) {
    if (!target_ || !progress_) return;
    // From 20 to 80, t = 0.5 sets 50.
    progress_->setPercentage(from_ + (to_ - from_) * t);
}

}  // namespace engine
