// Intrusive reference counting shared by every engine object, with deferred release
// through the autorelease pool.
//
// Who holds what: scene-graph objects (nodes, actions, textures, listeners, everything derived
// from RefCounted) are held by RefPtr, or by the engine's own containers (a parent's child list,
// RefVector, RefMap), never by shared_ptr or unique_ptr; `create()` hands them out autoreleased
// and a raw pointer to one only borrows it. Immutable data shared between users and dropped
// with the last one (fonts, parsed skeletons, the network and host transports) is held by
// shared_ptr. A part owned by exactly one object (the director's scheduler, action manager,
// dispatcher and renderer, a value's nested containers) is held by unique_ptr.
#pragma once

#include <cstdint>

namespace engine {

class RefCounted {
public:
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted();

    void retain();
    // Destroys the object when the count reaches zero. Releasing an object whose count is
    // already zero is memory corruption: it logs and aborts in every build type.
    void release();
    // Adds one pending release to the current autorelease pool (drained at the end of the frame).
    RefCounted* autorelease();
    unsigned int referenceCount() const { return referenceCount_; }

protected:
    // Starts with one reference owned by the creator.
    RefCounted() = default;

private:
    friend class Scheduler;
    unsigned int referenceCount_ = 1;
    // Set while the scheduler holds entries for this object, so that destruction removes them.
    bool hasSchedulerEntries_ = false;
};

}  // namespace engine
