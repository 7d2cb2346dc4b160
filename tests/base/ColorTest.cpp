/*
 * Checks the byte layout of packed colours, their conversion to and from the Windows order and to
 * floats, and the plain setters of the colour key and angle pair.
 */
#include "base/AnglePair.h"
#include "base/Color.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ColorTest, PackedColourIsStoredBlueGreenRedAlpha) {
    ColorARGB c(255, 10, 20, 30);
    uint8_t bytes[4];
    std::memcpy(bytes, &c, 4);
    EXPECT_EQ(bytes[0], 30);
    EXPECT_EQ(bytes[1], 20);
    EXPECT_EQ(bytes[2], 10);
    EXPECT_EQ(bytes[3], 255);
    // 255, 10, 20 and 30 are FF, 0A, 14 and 1E; the lowest byte, blue, comes first in memory.
    EXPECT_EQ(c.value, 0xFF0A141Eu);

    ColorARGB standard;
    EXPECT_EQ(standard.value, 0xFF007F7Fu);
}

TEST(ColorTest, COLORREFConversionSwapsRedAndBlue) {
    ColorARGB c(255, 10, 20, 30);
    EXPECT_EQ(c.toCOLORREF(), 0x001E140Au);  // red lowest, then green, blue; top byte zero
    // Starts with alpha 0 so that the 255 below must come from the conversion: a COLORREF carries
    // no alpha, and the colour becomes opaque.
    ColorARGB fromWindows(0, 0, 0, 0);
    fromWindows.setFromCOLORREF(0x00332211u);
    EXPECT_EQ(fromWindows.getRed(), 0x11);
    EXPECT_EQ(fromWindows.getGreen(), 0x22);
    EXPECT_EQ(fromWindows.getBlue(), 0x33);
    EXPECT_EQ(fromWindows.getAlpha(), 255);
    EXPECT_EQ(fromWindows.toCOLORREF(), 0x00332211u);
}

TEST(ColorTest, FloatColourFromBytes) {
    // Bytes are divided by 255: 51 becomes 0.2 and 204 becomes 0.8.
    Color c = ColorARGB(255, 0, 51, 204).toColor();
    EXPECT_NEAR(c.a, 1.0f, 1e-6f);
    EXPECT_EQ(c.r, 0.0f);
    EXPECT_NEAR(c.g, 0.2f, 1e-6f);
    EXPECT_NEAR(c.b, 0.8f, 1e-6f);
    Color half = Color(1.0f, 0.5f, 0.25f, 0.125f) * 0.5f;
    EXPECT_EQ(half.a, 0.5f);
    EXPECT_EQ(half.r, 0.25f);
    EXPECT_EQ(half.g, 0.125f);
    EXPECT_EQ(half.b, 0.0625f);
    Color none;
    EXPECT_EQ(none.a + none.r + none.g + none.b, 0.0f);
}

TEST(ColorTest, KeyAndAnglePair) {
    ColorKey key;
    key.set(255, 0, 255, 8);
    EXPECT_EQ(key.red, 255);
    EXPECT_EQ(key.blue, 255);
    EXPECT_EQ(key.tolerance, 8);
    AnglePair light;
    light.set(350, 45);
    EXPECT_EQ(light.horizontal, 350);
    EXPECT_EQ(light.vertical, 45);
}
