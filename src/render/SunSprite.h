// The procedural sun texture "SunTex" (a soft round glow) that the icons' environment map shows
// as its sky sprite, and the engine's record of three sun billboards, which nothing fills but the
// engine's shutdown clears.
#pragma once

#include <cstdint>

class Billboard;
class StructTexture;

class SunSprite {
public:
    static constexpr int kEdge = 63;

    // 63 x 63 A8R8G8B8 in the managed pool; every byte of a texel is texelValue of its place.
    static void createTexture(StructTexture& handle);
    // The glow at texel (x, y): 242 at the centre (31, 31), 0 at a distance of 31 or more.
    static uint8_t texelValue(uint32_t x, uint32_t y);
    // Deletes each set billboard of the record and clears its slot.
    static void freeAll();
    static Billboard** slots();
};
