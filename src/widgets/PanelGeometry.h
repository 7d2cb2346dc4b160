// Where a panel lands on the screen: the rectangle in client pixels from the texture size, the
// crop, the anchor and the virtual-unit flags; the keep-on-screen clamp; the texture corners; and
// the texel under a client pixel for hit tests. Pure arithmetic, shared by drawing and hit tests
// so that both use the same scaling.
#pragma once

#include <cstdint>

struct PanelGeometry {
    struct Rect {
        // Both edges inclusive; empty until the first compute.
        int32_t left = 0, top = 0, right = -1, bottom = -1;
    };
    struct Corner {
        float u = 0.0f, v = 0.0f;
    };

    // Input.
    float textureWidth = 0.0f;
    float textureHeight = 0.0f;
    float cropLeft = 0.0f, cropRight = 0.0f, cropTop = 0.0f, cropBottom = 0.0f;
    float anchorX = 0.0f, anchorY = 0.0f;
    bool sizeInVirtualUnits = true;
    bool positionInVirtualUnits = true;
    bool keepOnScreen = false;
    // Texture-coordinate transform: first axis, second axis, offset.
    float axisA[2] = {1.0f, 0.0f};
    float axisB[2] = {0.0f, 1.0f};
    float offset[2] = {0.0f, 0.0f};

    // Output of compute.
    Rect rect;
    float screenWidth = 0.0f;   // the unrounded size in pixels
    float screenHeight = 0.0f;
    float positionX = 0.0f;     // the position in pixels
    float positionY = 0.0f;
    Corner corners[4];          // top left, top right, bottom right, bottom left

    // Computes the rectangle for the position (x, y) on a back buffer of the given size. With
    // keep on screen, x and y are rewritten so the panel stays inside the screen.
    void compute(int32_t& x, int32_t& y, uint32_t backBufferWidth, uint32_t backBufferHeight);

    // The texel under client pixel (px, py) of the last computed rectangle, clamped to the
    // texture; false when the pixel lies outside the rectangle.
    bool texelAt(int32_t px, int32_t py, int32_t& u, int32_t& v) const;

    // floor(v), plus 1 when the fraction is above one half (exactly .5 rounds down).
    static int32_t round(float value);
};
