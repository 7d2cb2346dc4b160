// 3D integer vector: integer cell coordinates of the octrees and caches.
#pragma once

#include <cstdint>

class intvec3d {
public:
    // The value users store in a coordinate to mark a cell as absent.
    static constexpr int32_t kAbsent = 0x7FFFFFFF;

    int32_t x, y, z;

    intvec3d() : x(0), y(0), z(0) {}
    intvec3d(int32_t x_, int32_t y_, int32_t z_) : x(x_), y(y_), z(z_) {}
    void set(int32_t x_, int32_t y_, int32_t z_) { x = x_; y = y_; z = z_; }
};
