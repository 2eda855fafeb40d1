// Segment geometry for rough overlap tests: a line segment, a rectangle seen as its six
// segments (four edges and two diagonals), and the abstract cover that game shapes implement.
#pragma once

#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

class WCover {
public:
    virtual ~WCover() = default;
    virtual bool intersectsRect(const engine::Rect& rect) const = 0;
    // Any of them.
    virtual bool intersectsRect(const std::vector<engine::Rect>& rects) const = 0;
};

class WLine {
public:
    WLine() = default;
    WLine(const engine::Vec2& a, const engine::Vec2& b) : A(a), B(b) {}
    // The parametric test: both parameters in [0, 1]. Parallel segments (collinear ones
    // included) never cross.
    bool intersects(const WLine& other) const;

    engine::Vec2 A;
    engine::Vec2 B;
};

class WRect : public WCover {
public:
    WRect() = default;
    explicit WRect(const engine::Rect& rect);

    // AB, AC, AD, BC, BD, CD.
    std::vector<WLine> getMultiLine() const;
    // True when a segment of one crosses a segment of the other. A rectangle lying inside
    // another without touching its diagonals does not count.
    bool intersectsRect(const WRect& other) const;
    bool intersectsRect(const engine::Rect& rect) const override;
    bool intersectsRect(const std::vector<engine::Rect>& rects) const override;

    engine::Vec2 A;  // (min X, min Y)
    engine::Vec2 B;  // (min X, max Y)
    engine::Vec2 C;  // (max X, min Y)
    engine::Vec2 D;  // (max X, max Y)
};
