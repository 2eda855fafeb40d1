// 3D point or vector (positions with a z coordinate, 3D rotations in degrees).
#pragma once

#include <cmath>

#include "engine/math/Vec2.h"

namespace engine {

// Three floats with component-wise arithmetic and exact comparison. It links to Vec2 both ways: a
// constructor adds a z to a Vec2, and xy() drops it again. The length is the square root of the
// vector's dot product with itself, and std::sqrt keeps it from being constexpr.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float xx, float yy, float zz) : x(xx), y(yy), z(zz) {}
    constexpr Vec3(const Vec2& v, float zz) : x(v.x), y(v.y), z(zz) {}

    static const Vec3 ZERO;

    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const Vec3& o) const { return !(*this == o); }
    constexpr float dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    float length() const { return std::sqrt(dot(*this)); }
    constexpr Vec2 xy() const { return {x, y}; }
};

}  // namespace engine
