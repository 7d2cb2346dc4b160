// 2D integer vector (grid cells, pixel positions).
#pragma once

#include <cstdint>

class intvec2d {
public:
    int32_t x, y;

    intvec2d() : x(0), y(0) {}
    intvec2d(int32_t x_, int32_t y_) : x(x_), y(y_) {}
    void set(int32_t x_, int32_t y_) { x = x_; y = y_; }
};
