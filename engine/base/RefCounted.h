// Intrusive reference counting shared by every engine object, with deferred release
// through the autorelease pool.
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
