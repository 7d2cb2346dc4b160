// 3D float vector: positions, directions and extents in world space. Points are transformed as
// row vectors from the left (Direct3D's convention, see matrix4d.h).
#pragma once

class matrix4d;
class Plane;

class vec3d {
public:
    float x, y, z;

    vec3d() : x(0.0f), y(0.0f), z(0.0f) {}
    vec3d(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    vec3d(const vec3d& other) = default;
    vec3d& operator=(const vec3d& other) = default;

    void set(float x_, float y_, float z_) { x = x_; y = y_; z = z_; }
    void set(float all) { x = y = z = all; }
    void clear() { x = y = z = 0.0f; }

    vec3d operator+(const vec3d& o) const { return vec3d(x + o.x, y + o.y, z + o.z); }
    vec3d operator-(const vec3d& o) const { return vec3d(x - o.x, y - o.y, z - o.z); }
    vec3d operator-() const { return vec3d(-x, -y, -z); }
    vec3d operator*(float f) const { return vec3d(x * f, y * f, z * f); }
    vec3d& operator+=(const vec3d& o) { x += o.x; y += o.y; z += o.z; return *this; }
    vec3d& operator*=(float f) { x *= f; y *= f; z *= f; return *this; }

    float dot(const vec3d& o) const { return x * o.x + y * o.y + z * o.z; }
    vec3d cross(const vec3d& o) const {
        return vec3d(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
    }

    // Through Math::fastSqrt.
    float length() const;
    // Scales to unit length with the fast root; a vector of length 0 stays as it is.
    vec3d& normalize();

    // Component-wise maximum / minimum with other, in place.
    void maximize(const vec3d& other);
    void minimize(const vec3d& other);

    // Each component 1 - 2 x Math::randomUnit, in [-1, 1].
    void setRandom();

    // The point (x, y, z, 1) times m, without division by w.
    vec3d transform(const matrix4d& m) const;

    // Screen fractions of the point under a view-projection matrix: x and y from 0 to 1 across
    // the viewport (y downwards), z = 1 / w (above 0 in front of the camera). A point in the
    // camera plane (w = 0) has no screen position: it gives (-1, -1, 0), off-screen and behind.
    vec3d project(const matrix4d& viewProjection) const;

    // Makes this the normalised world-space direction of the pick ray through pixel (px, py) of
    // a width x height viewport; the ray starts at the camera position.
    vec3d& fromScreenPoint(int px, int py, int width, int height, const matrix4d& projection,
                           const matrix4d& view);

    // Where the segment a -> b meets the plane: false when it is parallel to the plane or the
    // crossing lies outside the segment; otherwise this becomes the crossing point and *t (when
    // given) its parameter in [0, 1].
    bool intersectSegmentPlane(const vec3d& a, const vec3d& b, const Plane& plane,
                               float* t = nullptr);
};
