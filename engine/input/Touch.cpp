/*
 * Builds touches and shifts their positions; a new touch has three equal GL points, so its delta
 * starts at zero.
 */
#include "engine/input/Touch.h"

#include <new>

namespace engine {

Touch* Touch::create(int id, const Vec2& viewPoint, const Vec2& glPoint) {
    auto* touch = new (std::nothrow) Touch(id, viewPoint, glPoint);
    if (touch) touch->autorelease();
    return touch;
}

Touch::Touch(int id, const Vec2& viewPoint, const Vec2& glPoint)
    : id_(id), location_(glPoint), previousLocation_(glPoint), startLocation_(glPoint), locationInView_(viewPoint) {}

void Touch::moveTo(const Vec2& viewPoint, const Vec2& glPoint) {
    // Saved before the overwrite, otherwise getDelta() would be zero.
    previousLocation_ = location_;
    location_ = glPoint;
    locationInView_ = viewPoint;
}

}  // namespace engine
