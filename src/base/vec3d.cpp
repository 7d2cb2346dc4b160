// 3D float vector.
#include "base/vec3d.h"

#include "base/Math.h"
#include "base/Plane.h"
#include "base/matrix4d.h"

#include <cmath>

// Holds the vector operations that need a root, random numbers, a matrix or a plane. Matrices are
// read as row-vector matrices, with the translation in row 3. project goes from world space to
// screen fractions, and fromScreenPoint goes the other way from a pixel to a world direction.
float vec3d::length() const {
    return Math::fastSqrt(x * x + y * y + z * z);
}

vec3d& vec3d::normalize() {
    float len = length();
    // Without this exit the inverse would be infinite and 0 * inf would turn the components into
    // NaN.
    if (len == 0.0f) return *this;
    float inverse = 1.0f / len;
    x *= inverse;
    y *= inverse;
    z *= inverse;
    return *this;
}

void vec3d::maximize(const vec3d& o) {
    if (o.x > x) x = o.x;
    if (o.y > y) y = o.y;
    if (o.z > z) z = o.z;
}

void vec3d::minimize(const vec3d& o) {
    if (o.x < x) x = o.x;
    if (o.y < y) y = o.y;
    if (o.z < z) z = o.z;
}

// The components are drawn independently, so the length varies and can exceed 1; a direction still
// has to be normalised.
void vec3d::setRandom() {
    x = 1.0f - 2.0f * Math::randomUnit();
    y = 1.0f - 2.0f * Math::randomUnit();
    z = 1.0f - 2.0f * Math::randomUnit();
}

vec3d vec3d::transform(const matrix4d& m) const {
    const float (*e)[4] = m.m;
    return vec3d(x * e[0][0] + y * e[1][0] + z * e[2][0] + e[3][0],
                 x * e[0][1] + y * e[1][1] + z * e[2][1] + e[3][1],
                 x * e[0][2] + y * e[1][2] + z * e[2][2] + e[3][2]);
}

vec3d vec3d::project(const matrix4d& vp) const {
    const float (*e)[4] = vp.m;
    float w = 1.0f / (x * e[0][3] + y * e[1][3] + z * e[2][3] + e[3][3]);
    // Maps -1..1 to 0..1 and flips y: x = 1, y = 1 before a division by 2 gives (0.5 + 1) * 0.5 =
    // 0.75 across and 1 - 0.75 = 0.25 down.
    vec3d out(((x * e[0][0] + y * e[1][0] + z * e[2][0] + e[3][0]) * w + 1.0f) * 0.5f,
              1.0f - ((x * e[0][1] + y * e[1][1] + z * e[2][1] + e[3][1]) * w + 1.0f) * 0.5f,
              w);
    // w = 0 (or so small that its inverse overflows) would hand inf or NaN to the label and
    // lasso code, which turn these fractions into pixels.
    if (!std::isfinite(out.x) || !std::isfinite(out.y) || !std::isfinite(out.z)) {
        out.set(-1.0f, -1.0f, 0.0f);
    }
    return out;
}

vec3d& vec3d::fromScreenPoint(int px, int py, int width, int height, const matrix4d& projection,
                              const matrix4d& view) {
    // Undoes the projection for a view-space point at depth 1: px = 600 of 800 gives 2 * 600 / 800
    // - 1 = 0.5, divided by the horizontal scale.
    float sx = (2.0f * static_cast<float>(px) / static_cast<float>(width) - 1.0f) /
               projection.m[0][0];
    float sy = -(2.0f * static_cast<float>(py) / static_cast<float>(height) - 1.0f) /
               projection.m[1][1];
    matrix4d inverse;
    inverse.setInverse(view);
    // Row 2 enters with factor 1 as the depth; row 3, the camera position, stays out because the
    // result is a direction.
    const float (*i)[4] = inverse.m;
    set(sx * i[0][0] + sy * i[1][0] + i[2][0],
        sx * i[0][1] + sy * i[1][1] + i[2][1],
        sx * i[0][2] + sy * i[1][2] + i[2][2]);
    return normalize();
}

bool vec3d::intersectSegmentPlane(const vec3d& a, const vec3d& b, const Plane& plane, float* t) {
    vec3d d = b - a;
    float den = d.dot(plane.normal);
    // Also catches a segment of length 0, whose d is zero.
    if (den == 0.0f) return false;
    float s = plane.distance(a) / den;
    if (s < 0.0f || s > 1.0f) return false;
    *this = a + d * s;
    if (t) *t = s;
    return true;
}
