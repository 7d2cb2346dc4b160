// 2D float vector.
#include "base/vec2d.h"

#include "base/Math.h"

// Measures distances between 2D points and tells on which side of an edge a point lies; distance
// takes the root of distanceSquared, and side looks only at the sign of cross.
float vec2d::distance(const vec2d& other) const {
    return Math::fastSqrt(distanceSquared(other));
}

float vec2d::distanceSquared(const vec2d& other) const {
    float dx = x - other.x;
    float dy = y - other.y;
    return dx * dx + dy * dy;
}

float vec2d::cross(const vec2d& a, const vec2d& b) const {
    return (x - a.x) * (b.y - a.y) - (y - a.y) * (b.x - a.x);
}

// The point (0, 1) against the edge (0, 0) -> (1, 0) gives 0 * 0 - 1 * 1 = -1, so the answer is 1.
int vec2d::side(const vec2d& a, const vec2d& b) const {
    float c = cross(a, b);
    if (c > 0.0f) return 0;
    if (c < 0.0f) return 1;
    return 2;
}
