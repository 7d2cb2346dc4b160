// Panel rectangles, keep-on-screen, crop corners and the hit-test texel at several sizes.
#include "widgets/PanelGeometry.h"

#include <gtest/gtest.h>

namespace {
PanelGeometry panel(float w, float h, float ax, float ay) {
    PanelGeometry g;
    g.textureWidth = w;
    g.textureHeight = h;
    g.anchorX = ax;
    g.anchorY = ay;
    return g;
}
}  // namespace

TEST(PanelGeometryTest, RectangleAtTwoBackBufferSizes) {
    struct Case {
        uint32_t width, height;
        int32_t left, top, right, bottom;
    };
    const Case cases[] = {
        {1600, 1200, 672, 536, 928, 664},
        {800, 600, 336, 268, 464, 332},
        {1280, 1024, 538, 457, 743, 566},
    };
    for (const Case& c : cases) {
        PanelGeometry g = panel(256, 128, 0.5f, 0.5f);
        int32_t x = 800, y = 600;
        g.compute(x, y, c.width, c.height);
        EXPECT_EQ(g.rect.left, c.left) << c.width;
        EXPECT_EQ(g.rect.top, c.top) << c.width;
        EXPECT_EQ(g.rect.right, c.right) << c.width;
        EXPECT_EQ(g.rect.bottom, c.bottom) << c.width;
        EXPECT_EQ(x, 800);
    }
    // Pixel size and position: no scaling.
    PanelGeometry g = panel(100, 50, 0, 0);
    g.sizeInVirtualUnits = g.positionInVirtualUnits = false;
    int32_t x = 10, y = 20;
    g.compute(x, y, 800, 600);
    EXPECT_EQ(g.rect.left, 10);
    EXPECT_EQ(g.rect.right, 110);
    EXPECT_EQ(g.rect.bottom, 70);
}

TEST(PanelGeometryTest, HalfRoundsDown) {
    EXPECT_EQ(PanelGeometry::round(2.5f), 2);
    EXPECT_EQ(PanelGeometry::round(2.51f), 3);
    EXPECT_EQ(PanelGeometry::round(-2.5f), -3);
    EXPECT_EQ(PanelGeometry::round(-2.4f), -2);
}

TEST(PanelGeometryTest, KeepOnScreenRewritesThePosition) {
    // Right edge at 1700 on a 1600-wide buffer.
    PanelGeometry g = panel(200, 100, 0, 0);
    g.keepOnScreen = true;
    int32_t x = 1500, y = 100;
    g.compute(x, y, 1600, 1200);
    EXPECT_EQ(g.rect.right, 1599);
    EXPECT_EQ(g.rect.left, 1399);
    EXPECT_EQ(x, 1400);
    EXPECT_EQ(y, 100);

    // Left edge at -20.
    g = panel(200, 100, 0, 0);
    g.keepOnScreen = true;
    x = -20;
    g.compute(x, y, 1600, 1200);
    EXPECT_EQ(g.rect.left, 0);
    EXPECT_EQ(g.rect.right, 200);
    EXPECT_EQ(x, 0);

    // Bottom edge below an 800 x 600 buffer, centred anchor, virtual units.
    g = panel(200, 100, 0.5f, 0.5f);
    g.keepOnScreen = true;
    x = 800;
    y = 1190;
    g.compute(x, y, 800, 600);
    EXPECT_EQ(g.rect.bottom, 599);
    EXPECT_EQ(g.rect.top, 549);
    EXPECT_EQ(y, 1200 - 50);

    // Without the flag nothing moves.
    g = panel(200, 100, 0, 0);
    x = -20;
    g.compute(x, y, 1600, 1200);
    EXPECT_EQ(g.rect.left, -20);
    EXPECT_EQ(x, -20);
}

TEST(PanelGeometryTest, CropHalvesTheWidthAndTheTextureRange) {
    PanelGeometry g = panel(256, 128, 0, 0);
    g.cropLeft = 0.25f;
    g.cropRight = 0.25f;
    int32_t x = 0, y = 0;
    g.compute(x, y, 1600, 1200);
    EXPECT_EQ(g.rect.right - g.rect.left, 128);
    EXPECT_FLOAT_EQ(g.corners[0].u, 0.25f);
    EXPECT_FLOAT_EQ(g.corners[1].u, 0.75f);
    EXPECT_FLOAT_EQ(g.corners[2].u, 0.75f);
    EXPECT_FLOAT_EQ(g.corners[3].u, 0.25f);
    EXPECT_FLOAT_EQ(g.corners[0].v, 0.0f);
    EXPECT_FLOAT_EQ(g.corners[2].v, 1.0f);
}

TEST(PanelGeometryTest, HitTexelFollowsTheDrawnScale) {
    // A 64 x 32 texture at (100, 100) virtual: the texel under a pixel is the one drawn there at
    // every back-buffer size, the inclusive edges hit, and the index never passes the last texel.
    struct Case {
        uint32_t width, height;
        float fx, fy;  // fraction across the rectangle
        int32_t u, v;
    };
    const Case cases[] = {
        {1600, 1200, 0.0f, 0.0f, 0, 0},   {1600, 1200, 0.5f, 0.5f, 32, 16},
        {1600, 1200, 1.0f, 1.0f, 63, 31}, {800, 600, 0.5f, 0.5f, 32, 16},
        {800, 600, 1.0f, 1.0f, 63, 31},   {1280, 1024, 0.75f, 0.25f, 47, 7},
        {3200, 2400, 0.5f, 0.5f, 32, 16},
    };
    for (const Case& c : cases) {
        PanelGeometry g = panel(64, 32, 0, 0);
        int32_t x = 100, y = 100;
        g.compute(x, y, c.width, c.height);
        const int32_t px = g.rect.left + static_cast<int32_t>(c.fx * (g.rect.right - g.rect.left));
        const int32_t py = g.rect.top + static_cast<int32_t>(c.fy * (g.rect.bottom - g.rect.top));
        int32_t u = -1, v = -1;
        ASSERT_TRUE(g.texelAt(px, py, u, v)) << c.width;
        EXPECT_EQ(u, c.u) << c.width << " at " << c.fx;
        EXPECT_EQ(v, c.v) << c.height << " at " << c.fy;
    }
    PanelGeometry g = panel(64, 32, 0, 0);
    int32_t x = 100, y = 100, u, v;
    g.compute(x, y, 800, 600);
    EXPECT_FALSE(g.texelAt(g.rect.right + 1, g.rect.top, u, v));
    EXPECT_FALSE(g.texelAt(g.rect.left, g.rect.top - 1, u, v));

    // With a crop the visible part maps to its own texels.
    g.cropLeft = 0.5f;
    g.compute(x, y, 1600, 1200);
    ASSERT_TRUE(g.texelAt(g.rect.left, g.rect.top, u, v));
    EXPECT_EQ(u, 32);
}
