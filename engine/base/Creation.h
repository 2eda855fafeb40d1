// The creation convention of every engine class in one place: `create()` allocates with
// `new (std::nothrow)`, runs the initialiser, and hands the object back autoreleased, or deletes
// it and returns null when either step failed.
#pragma once

#include <new>

namespace engine {

template <typename T>
T* autoreleasedOrNull(T* object, bool initialised) {
    if (!object || !initialised) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
