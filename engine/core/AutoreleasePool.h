// Pending releases of the current frame, drained once at the end of every frame.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class RefCounted;

class AutoreleasePool {
public:
    static AutoreleasePool& current();

    void add(RefCounted* object);
    // Releases every pending object in the order it was added; objects added while draining
    // (by destructors) are released in the same drain. An object added twice is released twice.
    void drain();
    std::size_t pendingCount() const { return pending_.size(); }
    bool contains(const RefCounted* object) const;
    void resetForTests() { drain(); }

private:
    std::vector<RefCounted*> pending_;
    bool draining_ = false;
};

}  // namespace engine
