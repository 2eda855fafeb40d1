/*
 * Checks the geometry helpers against values that can be worked out by hand. Headings and points
 * on a circle share one convention, 0 degrees up and 90 to the right, and are tested as inverses
 * of each other. Rectangles are compared by their edges after the fraction is cut off.
 */
#include "toolkit/WSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::Rect;
using engine::Vec2;

TEST(WSupportGeometry, HeadingsFromPoints) {
    EXPECT_FLOAT_EQ(WSupport::getDirectionByRotate(Vec2(0, 0), Vec2(1, 0)), 90.0f);
    EXPECT_FLOAT_EQ(WSupport::getDirectionByRotate(Vec2(5, 5), Vec2(5, 9)), 0.0f);
    // Straight down is 180 or -180, so the sign is ignored.
    EXPECT_FLOAT_EQ(std::fabs(WSupport::getDirectionByRotate(Vec2(0, 0), Vec2(0, -1))), 180.0f);
    EXPECT_FLOAT_EQ(WSupport::countDistance(Vec2(-1, -1), Vec2(2, 3)), 5.0f);
}

TEST(WSupportGeometry, PointsOnACircleFollowTheHeadingConvention) {
    const struct {
        Vec2 centre;
        float radius, degrees;
        Vec2 expected;
    } cases[] = {
        {{0, 0}, 10, 90, {10, 0}},
        {{0, 0}, 10, 0, {0, 10}},
        {{0, 0}, 10, -90, {-10, 0}},
        {{0, 0}, 10, 180, {0, -10}},
        {{100, 50}, 2, 90, {102, 50}},
    };
    for (const auto& c : cases) {
        const Vec2 p = WSupport::getPointInCircle(c.centre, c.radius, c.degrees);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4) << c.degrees;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4) << c.degrees;
        const Vec2 q = WSupport::getPointInCircle(c.centre.x, c.centre.y, c.radius, c.degrees);
        // Exact equality: both overloads have to give the very same result, not just a close one.
        EXPECT_EQ(p, q);
        // The way back: the heading from the centre to the computed point must return the angle
        // that went in.
        EXPECT_NEAR(WSupport::getDirectionByRotate(c.centre, p) - c.degrees, 0.0f, 1e-3f) << c.degrees;
    }
}

TEST(WSupportGeometry, RectanglesCompareByTruncatedEdges) {
    // Too large for an int, where a plain cast from float would be undefined behaviour.
    const float huge = std::numeric_limits<float>::max();
    // Edges are cut, not sizes: a width of 1.8 alone would give 1, yet from -0.9 it ends at 0.9
    // and both edges become 0. In the fourth row 10.2 + 5.5 = 15.7 and 10.9 + 5.0 = 15.9 both end
    // at 15.
    const struct {
        Rect a, b;
        bool equal;
    } cases[] = {
        {Rect(0.4f, 0.4f, 0.4f, 0.4f), Rect::ZERO, true},
        {Rect(-0.9f, -0.9f, 1.8f, 1.8f), Rect::ZERO, true},  // edges -0.9 and 0.9
        {Rect(0, 0, 1, 1), Rect::ZERO, false},
        {Rect(10.2f, 20.7f, 5.5f, 5.1f), Rect(10.9f, 20.1f, 5.0f, 5.6f), true},  // 10..15, 20..25
        {Rect(10, 20, 5, 5), Rect(10, 20, 6, 5), false},
        {Rect(-1.5f, 0, 1, 1), Rect(-1.2f, 0, 1, 1), true},  // towards zero: -1 and -0.5 -> -1 and 0 / -1 and -0.2 -> -1 and 0
        {Rect(huge, 0, 0, 0), Rect::ZERO, false},             // beyond any integer: no undefined cast
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WSupport::equalRect(c.a, c.b), c.equal)
            << c.a.origin.x << "," << c.a.origin.y << "," << c.a.size.width << "," << c.a.size.height;
    }
}

}  // namespace
