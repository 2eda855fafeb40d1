/*
 * Tests and combines rectangles through their minimum and maximum edges, turning the edges back
 * into origin and size for results.
 */
#include "engine/math/Rect.h"

#include <algorithm>

namespace engine {

// A zero-size rectangle still contains its own origin.
bool Rect::containsPoint(const Vec2& p) const {
    if (size.width < 0.0f || size.height < 0.0f) return false;
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

// The strict comparisons let touching count: x ranges 0 to 10 and 10 to 15 meet.
bool Rect::intersectsRect(const Rect& o) const {
    return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
             o.getMaxY() < getMinY());
}

// A zero-size rectangle still counts as a point: (0, 0, 0, 0) joined with (10, 10, 5, 5) gives (0,
// 0, 15, 15).
Rect Rect::unionWithRect(const Rect& o) const {
    const float minX = std::min(getMinX(), o.getMinX());
    const float minY = std::min(getMinY(), o.getMinY());
    const float maxX = std::max(getMaxX(), o.getMaxX());
    const float maxY = std::max(getMaxY(), o.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// The first point seeds the bounds and is read whatever the count.
Rect Rect::enclosing(const Vec2* points, std::size_t count) {
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (std::size_t i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine
