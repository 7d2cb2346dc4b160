// Two angles in degrees, horizontal then vertical, as a theme stores the light direction.
#pragma once

#include <cstdint>

class AnglePair {
public:
    uint16_t horizontal, vertical;

    AnglePair() : horizontal(0), vertical(0) {}
    AnglePair(uint16_t h, uint16_t v) : horizontal(h), vertical(v) {}
    void set(uint16_t h, uint16_t v) {
        horizontal = h;
        vertical = v;
    }
};
