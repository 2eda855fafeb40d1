/*
 * Tests rectangles for overlap by crossing line segments. The engine rectangle and list overloads
 * convert to WRect and end in the WRect pair test, which tries up to 6 × 6 segment pairs through
 * WLine::intersects and stops at the first crossing.
 */
#include "toolkit/WCover.h"

namespace {
double cross(double ax, double ay, double bx, double by) {
    return ax * by - ay * bx;
}
}  // namespace

bool WLine::intersects(const WLine& other) const {
    const double rx = B.x - A.x, ry = B.y - A.y;
    const double sx = other.B.x - other.A.x, sy = other.B.y - other.A.y;
    const double denom = cross(rx, ry, sx, sy);
    // Zero means parallel or zero-length segments, and leaving here keeps the divisions below from
    // dividing by zero.
    if (denom == 0.0) return false;
    const double qx = other.A.x - A.x, qy = other.A.y - A.y;
    // Positions along this segment (t) and the other (u). For (0,0)-(2,2) and (0,2)-(2,0), denom
    // is -8 and both numerators are -4, so t = u = 0.5: they cross at their midpoints.
    const double t = cross(qx, qy, sx, sy) / denom;
    const double u = cross(qx, qy, rx, ry) / denom;
    return t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0;
}

WRect::WRect(const engine::Rect& rect)
    : A(rect.getMinX(), rect.getMinY()),
      B(rect.getMinX(), rect.getMaxY()),
      C(rect.getMaxX(), rect.getMinY()),
      D(rect.getMaxX(), rect.getMaxY()) {}

std::vector<WLine> WRect::getMultiLine() const {
    return {WLine(A, B), WLine(A, C), WLine(A, D), WLine(B, C), WLine(B, D), WLine(C, D)};
}

bool WRect::intersectsRect(const WRect& other) const {
    const std::vector<WLine> mine = getMultiLine();
    const std::vector<WLine> theirs = other.getMultiLine();
    for (const WLine& a : mine) {
        for (const WLine& b : theirs) {
            if (a.intersects(b)) return true;
        }
    }
    return false;
}

bool WRect::intersectsRect(const engine::Rect& rect) const {
    return intersectsRect(WRect(rect));
}

// An empty list gives false.
bool WRect::intersectsRect(const std::vector<engine::Rect>& rects) const {
    for (const engine::Rect& rect : rects) {
        if (intersectsRect(rect)) return true;
    }
    return false;
}
