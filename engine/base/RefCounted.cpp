/*
 * Implements the count's changes and the destruction that follows the last release; autorelease()
 * leaves the count as it is until the pool drains.
 */
#include "engine/base/RefCounted.h"

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Scheduler.h"

namespace engine {

RefCounted::~RefCounted() {
    if (hasSchedulerEntries_) {
        Scheduler::forgetDestroyedTarget(this);
    }
}

void RefCounted::retain() {
    ++referenceCount_;
}

void RefCounted::release() {
    // Tested before the decrement, because the unsigned count would wrap around instead of going
    // negative.
    if (referenceCount_ == 0) {
        logAt(LogLevel::Error, "engine", "release of an object %p whose reference count is already zero",
              static_cast<void*>(this));
        std::abort();
    }
    if (--referenceCount_ == 0) {
        delete this;
    }
}

RefCounted* RefCounted::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

}  // namespace engine
