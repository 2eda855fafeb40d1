/*
 * Collects objects whose release is postponed; a pointer stays listed until the drain ends, so
 * contains() still finds it during that drain.
 */
#include "engine/core/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/RefCounted.h"

namespace engine {

AutoreleasePool& AutoreleasePool::current() {
    static AutoreleasePool* pool = new AutoreleasePool();  // never destroyed: released objects may log
    return *pool;
}

void AutoreleasePool::add(RefCounted* object) {
    if (object) pending_.push_back(object);
}

void AutoreleasePool::drain() {
    // A destructor may call drain() again; the outer loop picks up its additions.
    if (draining_) return;
    draining_ = true;
    // Indexed because add() during a release may reallocate the vector.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        pending_[i]->release();
    }
    pending_.clear();
    draining_ = false;
}

bool AutoreleasePool::contains(const RefCounted* object) const {
    return std::find(pending_.begin(), pending_.end(), object) != pending_.end();
}

}  // namespace engine
