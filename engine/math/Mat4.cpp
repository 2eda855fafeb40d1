/*
 * Builds, combines, inverts and applies 4 x 4 transforms. The factories start from the identity
 * and overwrite only the terms they need, with the rotations taking theirs from sinCosDegrees.
 * Products compose right to left, so in a * b a point meets b first and then a. The point and
 * vector methods never read the bottom row, so nothing is divided by w.
 */
#include "engine/math/Mat4.h"

#include <cmath>
#include <utility>

namespace engine {

const Mat4 Mat4::IDENTITY;

// Whole quarter turns come from tables, since sin and cos of a rounded radian value would leave
// tiny residues where 0 belongs. The angle 450 gives 5 turns and index 1, so sine 1 and cosine 0.
void sinCosDegrees(float degrees, float* s, float* c) {
    const double turns = degrees / 90.0;
    const double rounded = std::round(turns);
    // The bound keeps the cast to long in range even where long has 32 bits; larger or infinite
    // angles take the general path.
    if (turns == rounded && std::fabs(rounded) < 1e9) {
        static const float sines[4] = {0.0f, 1.0f, 0.0f, -1.0f};
        static const float cosines[4] = {1.0f, 0.0f, -1.0f, 0.0f};
        long quarter = static_cast<long>(rounded) % 4;
        // The remainder keeps the sign of the dividend: -90 gives -1, moved to 3, so sine -1 and
        // cosine 0.
        if (quarter < 0) quarter += 4;
        *s = sines[quarter];
        *c = cosines[quarter];
        return;
    }
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    *s = static_cast<float>(std::sin(radians));
    *c = static_cast<float>(std::cos(radians));
}

Mat4 Mat4::translation(float x, float y, float z) {
    Mat4 r;
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

Mat4 Mat4::scaling(float x, float y, float z) {
    Mat4 r;
    r.m[0] = x;
    r.m[5] = y;
    r.m[10] = z;
    return r;
}

Mat4 Mat4::rotationX(float degrees) {
    float s, c;
    sinCosDegrees(degrees, &s, &c);
    Mat4 r;
    r.at(1, 1) = c;
    r.at(1, 2) = -s;
    r.at(2, 1) = s;
    r.at(2, 2) = c;
    return r;
}

Mat4 Mat4::rotationY(float degrees) {
    float s, c;
    sinCosDegrees(degrees, &s, &c);
    Mat4 r;
    r.at(0, 0) = c;
    r.at(0, 2) = s;
    r.at(2, 0) = -s;
    r.at(2, 2) = c;
    return r;
}

Mat4 Mat4::rotationZ(float degrees) {
    float s, c;
    sinCosDegrees(degrees, &s, &c);
    Mat4 r;
    r.at(0, 0) = c;
    r.at(0, 1) = -s;
    r.at(1, 0) = s;
    r.at(1, 1) = c;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, col);
            r.at(row, col) = sum;
        }
    }
    return r;
}

// Exact comparison, but -0 equals 0, so a rotation by 360 degrees equals IDENTITY despite its
// negated zero sine.
bool Mat4::operator==(const Mat4& o) const {
    for (int i = 0; i < 16; ++i) {
        if (m[i] != o.m[i]) return false;
    }
    return true;
}

Mat4 Mat4::inverse(bool* ok) const {
    // Gauss-Jordan elimination with partial pivoting, in double for accuracy.
    double a[4][8];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // The left half is the matrix and the right half the identity; reducing the left to
            // the identity turns the right into the inverse.
            a[r][c] = at(r, c);
            a[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r) {
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        }
        // The limit is absolute, so a scaling by 1e-13 also counts as singular.
        if (std::fabs(a[pivot][col]) < 1e-12) {
            if (ok) *ok = false;
            return Mat4();
        }
        if (pivot != col) {
            for (int c = 0; c < 8; ++c) std::swap(a[pivot][c], a[col][c]);
        }
        const double inv = 1.0 / a[col][col];
        for (int c = 0; c < 8; ++c) a[col][c] *= inv;
        // Clears the column above and below the pivot alike, so no back substitution is needed.
        for (int r = 0; r < 4; ++r) {
            if (r == col) continue;
            const double factor = a[r][col];
            if (factor == 0.0) continue;
            for (int c = 0; c < 8; ++c) a[r][c] -= factor * a[col][c];
        }
    }
    Mat4 result;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) result.at(r, c) = static_cast<float>(a[r][c + 4]);
    }
    if (ok) *ok = true;
    return result;
}

Vec3 Mat4::transformPoint(const Vec3& p) const {
    return Vec3(at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3));
}

Vec2 Mat4::transformPoint(const Vec2& p) const {
    return Vec2(at(0, 0) * p.x + at(0, 1) * p.y + at(0, 3), at(1, 0) * p.x + at(1, 1) * p.y + at(1, 3));
}

// Leaves out the fourth column, so translation does not affect directions.
Vec3 Mat4::transformVector(const Vec3& v) const {
    return Vec3(at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
                at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
                at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z);
}

}  // namespace engine
