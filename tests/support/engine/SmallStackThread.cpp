/*
 * Runs a callable on a POSIX thread whose stack size is set through an attribute object. The
 * caller blocks in the join, so the callable is passed by pointer without a copy.
 */
#include "support/engine/SmallStackThread.h"

#include <pthread.h>

namespace testsupport {
namespace {

void* runWork(void* work) {
    (*static_cast<const std::function<void()>*>(work))();
    return nullptr;
}

// Remembers whether init succeeded, so destroy runs only on initialised attributes and
// setStackSize fails otherwise.
class ThreadAttributes {
public:
    ThreadAttributes() : ok_(pthread_attr_init(&attributes_) == 0) {}
    ~ThreadAttributes() {
        if (ok_) pthread_attr_destroy(&attributes_);
    }
    ThreadAttributes(const ThreadAttributes&) = delete;
    ThreadAttributes& operator=(const ThreadAttributes&) = delete;

    bool setStackSize(std::size_t bytes) { return ok_ && pthread_attr_setstacksize(&attributes_, bytes) == 0; }
    const pthread_attr_t* get() const { return &attributes_; }

private:
    pthread_attr_t attributes_;
    bool ok_;
};

}  // namespace

bool runOnSmallStack(const std::function<void()>& work, std::size_t stackBytes) {
    ThreadAttributes attributes;
    if (!attributes.setStackSize(stackBytes)) return false;
    pthread_t thread;
    // The thread argument is a plain void*, hence the cast; runWork puts the const back.
    if (pthread_create(&thread, attributes.get(), &runWork, const_cast<std::function<void()>*>(&work)) != 0) {
        return false;
    }
    pthread_join(thread, nullptr);
    return true;
}

}  // namespace testsupport
