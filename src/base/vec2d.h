// 2D float vector: screen points, lasso points and the projected polygons.
#pragma once

class vec2d {
public:
    float x, y;

    vec2d() : x(0.0f), y(0.0f) {}
    vec2d(float x_, float y_) : x(x_), y(y_) {}

    void clear() { x = y = 0.0f; }
    vec2d& operator=(const vec2d& other) = default;
    vec2d(const vec2d& other) = default;

    // Through Math::fastSqrt.
    float distance(const vec2d& other) const;
    float distanceSquared(const vec2d& other) const;

    // (this - a) x (b - a): below 0 when this point lies right of the edge a -> b in screen
    // coordinates (y growing downwards).
    float cross(const vec2d& a, const vec2d& b) const;
    // 0 when cross(a, b) > 0, 1 when it is below 0 (right of the edge), 2 when exactly 0.
    int side(const vec2d& a, const vec2d& b) const;
};
