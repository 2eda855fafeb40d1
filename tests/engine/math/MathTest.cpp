/*
 * Checks the engine's rectangle, matrix and colour helpers against values worked out by hand. The
 * Rect tests fix which borders count as inside and what a negative size means. The Mat4 tests
 * multiply a transform by its inverse and compare quarter and half turns with whole-number
 * results. The Color test covers rounding and conversion between the colour types.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Rect.h"

using engine::Mat4;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;

namespace {

TEST(Rect, ContainsItsEdgesAndNothingWhenNegative) {
    struct Case {
        Rect rect;
        Vec2 point;
        bool inside;
    };
    // Both borders belong to the rectangle, so a zero-sized one still contains its origin. A
    // negative size is not flipped: width -10 from x = 0 would need 0 <= x <= -10, which no point
    // meets.
    const Case cases[] = {
        {Rect(0, 0, 10, 10), Vec2(0, 0), true},
        {Rect(0, 0, 10, 10), Vec2(10, 10), true},
        {Rect(0, 0, 10, 10), Vec2(10, 5), true},
        {Rect(0, 0, 10, 10), Vec2(10.001f, 5), false},
        {Rect(0, 0, 10, 10), Vec2(5, -0.001f), false},
        {Rect(10, 0, 10, 10), Vec2(10, 3), true},  // the edge two cells share hits both
        {Rect(0, 0, 0, 0), Vec2(0, 0), true},
        {Rect(0, 0, -10, 10), Vec2(-5, 5), false},
        {Rect(0, 0, -10, 10), Vec2(0, 5), false},
        {Rect(0, 0, 10, -1), Vec2(5, 0), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rect.containsPoint(c.point), c.inside)
            << c.rect.origin.x << "," << c.rect.origin.y << " " << c.rect.size.width << "x" << c.rect.size.height
            << " @ " << c.point.x << "," << c.point.y;
    }
}

TEST(Rect, IntersectionsAndMidpoints) {
    const Rect a(0, 0, 10, 20);
    EXPECT_FLOAT_EQ(a.getMidX(), 5.0f);
    EXPECT_FLOAT_EQ(a.getMaxY(), 20.0f);
    EXPECT_TRUE(a.intersectsRect(Rect(10, 20, 5, 5)));  // touching corners
    EXPECT_FALSE(a.intersectsRect(Rect(10.5f, 0, 5, 5)));
    EXPECT_TRUE(a.equals(Rect(0, 0, 10, 20)));
}

TEST(Mat4, InverseUndoesAMixedTransform) {
    // The scale has determinant 2 * -0.5 * 1 = -1 and is not uniform, so a transpose would not
    // pass as the inverse.
    const Mat4 m = Mat4::translation(30, -7, 2) * Mat4::rotationY(33) * Mat4::rotationZ(-71) *
                   Mat4::scaling(2, -0.5f, 1);
    bool ok = false;
    const Mat4 inv = m.inverse(&ok);
    ASSERT_TRUE(ok);
    const Mat4 product = inv * m;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(product.at(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
    }
    const Vec3 p(3, 4, 5);
    const Vec3 back = inv.transformPoint(m.transformPoint(p));
    EXPECT_NEAR(back.x, 3, 1e-4);
    EXPECT_NEAR(back.y, 4, 1e-4);
    EXPECT_NEAR(back.z, 5, 1e-4);
    // A zero y scale makes the determinant 0. `ok` is still true from the call above, so inverse()
    // has to write false itself.
    Mat4 singular = Mat4::scaling(1, 0, 1);
    singular.inverse(&ok);
    EXPECT_FALSE(ok);
}

TEST(Mat4, QuarterTurnsAreExact) {
    const Vec2 p = Mat4::rotationZ(90).transformPoint(Vec2(1, 0));
    EXPECT_EQ(p, Vec2(0, 1));
    const Vec2 q = Mat4::rotationZ(-180).transformPoint(Vec2(1, 2));
    EXPECT_EQ(q, Vec2(-1, -2));
    // A positive turn about y takes +x to -z.
    const Vec3 r = Mat4::rotationY(90).transformPoint(Vec3(1, 0, 0));
    EXPECT_EQ(r, Vec3(0, 0, -1));
}

TEST(Color, NamedConstantsAndConversions) {
    EXPECT_EQ(engine::Color3B::GRAY, engine::Color3B(128, 128, 128));
    // 0.5 * 255 is 127.5 and 128 is expected, so the conversion rounds where truncation would give
    // 127.
    EXPECT_EQ(engine::Color4B(engine::Color4F(1.0f, 0.5f, 0.0f, 1.0f)), engine::Color4B(255, 128, 0, 255));
    EXPECT_EQ(engine::Color3B(engine::Color4B::MAGENTA), engine::Color3B::MAGENTA);
}

}  // namespace
