// Two screen-space drawing helpers: a filled or outlined rectangle and a cross, used for debug
// frames of panels and for markers.
#pragma once

#include <cstdint>

class Draw2D {
public:
    // With virtualUnits the corners are virtual units scaled to the back buffer, else pixels;
    // each corner is floored to a whole pixel.
    static void drawRect(bool virtualUnits, float left, float top, float right, float bottom, uint32_t colour,
                         bool filled);
    static void drawCross(float x, float y, uint32_t colour, float halfSize);
};
