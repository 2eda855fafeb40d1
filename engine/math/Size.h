// Width and height in design points.
#pragma once

#include "engine/math/Vec2.h"

namespace engine {

// A plain value pair whose operators return new sizes and leave their operands unchanged.
struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    // Only declared here, since Size is still incomplete inside its own body.
    static const Size ZERO;

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    // Exact float comparison with no tolerance, so sizes reached by different arithmetic can
    // differ in the last bit.
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    bool equals(const Size& o) const { return *this == o; }
    constexpr Vec2 toVec2() const { return {width, height}; }
};

}  // namespace engine
