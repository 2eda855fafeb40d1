// Segment geometry: rectangles crossing along their edges and diagonals, or not.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/WCover.h"

using engine::Rect;

namespace {

TEST(WCoverGeometry, RectanglesCrossingOrNot) {
    struct Case {
        Rect a, b;
        bool crosses;
        const char* what;
    };
    const Case cases[] = {
        {Rect(0, 0, 10, 10), Rect(5, 5, 10, 10), true, "corners overlap"},
        {Rect(0, 0, 10, 10), Rect(20, 0, 10, 10), false, "apart along X"},
        {Rect(0, 0, 10, 10), Rect(0, 20, 10, 10), false, "apart along Y"},
        {Rect(0, 0, 10, 10), Rect(10, 10, 5, 5), true, "touching at one corner"},
        {Rect(0, 0, 30, 4), Rect(10, -10, 4, 30), true, "a cross"},
        {Rect(0, 0, 100, 100), Rect(40, 40, 20, 20), true, "inside, across both diagonals"},
        {Rect(0, 0, 100, 100), Rect(70, 5, 10, 10), false, "inside, clear of the diagonals"},
    };
    // Only crossing segments count, not containment. The square at (70, 5) spans y 5 to 15, while
    // over x 70 to 80 the big diagonals run at y 70 to 80 and 30 to 20, so nothing meets.
    for (const Case& c : cases) {
        EXPECT_EQ(WRect(c.a).intersectsRect(WRect(c.b)), c.crosses) << c.what;
        // The swapped call passes a plain Rect, so it covers the other overload as well as
        // symmetry.
        EXPECT_EQ(WRect(c.b).intersectsRect(c.a), c.crosses) << c.what << " (swapped)";
    }
    const WRect r(Rect(0, 0, 10, 10));
    EXPECT_TRUE(r.intersectsRect(std::vector<Rect>{Rect(50, 50, 1, 1), Rect(5, 5, 10, 10)}));
    EXPECT_FALSE(r.intersectsRect(std::vector<Rect>{Rect(50, 50, 1, 1)}));
    // An empty list holds nothing to cross, so the answer is false.
    EXPECT_FALSE(r.intersectsRect(std::vector<Rect>{}));
    const WCover& cover = r;
    EXPECT_TRUE(cover.intersectsRect(Rect(-5, -5, 10, 10)));

    const auto lines = r.getMultiLine();
    // Four edges and two diagonals.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2].A, engine::Vec2(0, 0));  // AD, a diagonal
    EXPECT_EQ(lines[2].B, engine::Vec2(10, 10));
    // The segments share x from 5 to 10, yet parallel lines never count as crossing.
    EXPECT_FALSE(WLine({0, 0}, {10, 0}).intersects(WLine({5, 0}, {15, 0}))) << "collinear counts as parallel";
}

}  // namespace
