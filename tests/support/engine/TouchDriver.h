// Drives touches through the GL view from GL (design) points, as the host would.
#pragma once

#include "engine/math/Vec2.h"

namespace testsupport {

class TouchDriver {
public:
    void begin(int id, const engine::Vec2& glPoint);
    void move(int id, const engine::Vec2& glPoint);
    void end(int id, const engine::Vec2& glPoint);
    void cancel(int id, const engine::Vec2& glPoint);
    // Began and ended at one point.
    void tap(const engine::Vec2& glPoint, int id = 0);
    // Began at `from`, `steps` moves evenly to `to`, ended at `to`.
    void drag(const engine::Vec2& from, const engine::Vec2& to, int steps, int id = 0);
};

}  // namespace testsupport
