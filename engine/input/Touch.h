// One finger on the screen, alive from its began to its end or cancel.
#pragma once

#include "engine/base/RefCounted.h"
#include "engine/math/Vec2.h"

namespace engine {

class Touch : public RefCounted {
public:
    static Touch* create(int id, const Vec2& viewPoint, const Vec2& glPoint);
    Touch(int id, const Vec2& viewPoint, const Vec2& glPoint);

    int getId() const { return id_; }
    // GL (design) coordinates, origin bottom left.
    const Vec2& getLocation() const { return location_; }
    const Vec2& getPreviousLocation() const { return previousLocation_; }
    const Vec2& getStartLocation() const { return startLocation_; }
    Vec2 getDelta() const { return location_ - previousLocation_; }
    // View pixels, origin top left.
    const Vec2& getLocationInView() const { return locationInView_; }

    // Moves the touch: the current location becomes the previous one.
    void moveTo(const Vec2& viewPoint, const Vec2& glPoint);

private:
    int id_;
    Vec2 location_;
    Vec2 previousLocation_;
    Vec2 startLocation_;
    Vec2 locationInView_;
};

}  // namespace engine
