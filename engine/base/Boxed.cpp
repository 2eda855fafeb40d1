/*
 * Creates boxes whose first reference is left to the autorelease pool, so a caller keeping one
 * must retain it.
 */
#include "engine/base/Boxed.h"

#include <new>

namespace engine {

BoxedInt* BoxedInt::create(int value) {
    auto* box = new (std::nothrow) BoxedInt(value);
    if (box) box->autorelease();
    return box;
}

BoxedString* BoxedString::create(const std::string& value) {
    auto* box = new (std::nothrow) BoxedString(value);
    if (box) box->autorelease();
    return box;
}

}  // namespace engine
