// 4 x 4 float matrix, column-major (m[column * 4 + row]), acting on column vectors.
#pragma once

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

struct Mat4 {
    float m[16];

    // Identity.
    constexpr Mat4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}
    static const Mat4 IDENTITY;

    static Mat4 translation(float x, float y, float z);
    static Mat4 scaling(float x, float y, float z);
    // Rotations by `degrees` about the X, Y and Z axes (right-handed, counter-clockwise
    // looking down the axis towards the origin).
    static Mat4 rotationX(float degrees);
    static Mat4 rotationY(float degrees);
    static Mat4 rotationZ(float degrees);

    float& at(int row, int column) { return m[column * 4 + row]; }
    float at(int row, int column) const { return m[column * 4 + row]; }

    Mat4 operator*(const Mat4& o) const;
    bool operator==(const Mat4& o) const;
    bool operator!=(const Mat4& o) const { return !(*this == o); }
    bool isIdentity() const { return *this == IDENTITY; }

    // General inverse; `ok` (optional) reports whether the matrix was invertible
    // (a singular matrix gives the identity).
    Mat4 inverse(bool* ok = nullptr) const;

    Vec3 transformPoint(const Vec3& p) const;
    // The point (x, y, 0).
    Vec2 transformPoint(const Vec2& p) const;
    Vec3 transformVector(const Vec3& v) const;
};

// Sine and cosine of an angle in degrees, exact at multiples of 90 so that quarter and
// half turns give exact 0 and -1 terms.
void sinCosDegrees(float degrees, float* s, float* c);

}  // namespace engine
