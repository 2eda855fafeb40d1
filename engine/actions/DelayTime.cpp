/*
 * Builds delays that rely on the inherited timing alone: the elapsed time runs to the duration
 * while update touches nothing.
 */
#include "engine/actions/DelayTime.h"

#include <new>

#include "engine/base/Creation.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    auto* action = new (std::nothrow) DelayTime();
    return autoreleasedOrNull(action, action && action->initWithDuration(duration));
}

DelayTime* DelayTime::clone() const {
    return create(duration_);
}

void DelayTime::update(float /*t*/) {}

}  // namespace engine
