// Picture-to-texel conversion: the size rules, orientation, palettes and the colour key.
#include "render/PictureTexels.h"

#include <gtest/gtest.h>

#include <cstring>

// Nearest is meant by ratio, so the switch from 32 to 64 comes at 32 * sqrt(2), about 45.25: 45
// goes down and 46 up. Zero and negative sizes give 1.
TEST(PictureTexels, NearestPowerOfTwo) {
    const int cases[][2] = {{1, 1}, {2, 2}, {3, 4}, {20, 16}, {32, 32}, {45, 32}, {46, 64}, {48, 64}, {0, 1}, {-5, 1}};
    for (const auto& c : cases) EXPECT_EQ(nearestPowerOfTwo(c[0]), c[1]) << c[0];
}

// Each edge is treated by itself, so proportions may change: 2000 x 500 becomes 1024 x 500 when
// clamped. With both rules on, 2000 would round to 2048 but is held to 1024, while 500 becomes
// 512. maxEdge has no effect unless clamp is set.
TEST(PictureTexels, SizeRules) {
    struct Case {
        int width, height;
        bool powerOfTwo, clamp;
        int maxEdge, outWidth, outHeight;
    } cases[] = {
        {48, 20, true, false, 1024, 64, 16},
        {2000, 500, false, true, 1024, 1024, 500},
        {2000, 500, false, false, 1024, 2000, 500},
        {2000, 500, true, true, 1024, 1024, 512},
        {3, 5, false, true, 1024, 3, 5},
    };
    for (const Case& c : cases) {
        CImage::Bitmap picture;
        ASSERT_TRUE(picture.allocate(c.width, c.height, 24));
        PictureTexels texels;
        ASSERT_TRUE(loadPicture(picture, c.powerOfTwo, nullptr, c.clamp, c.maxEdge, texels));
        EXPECT_EQ(texels.width, c.outWidth) << c.width << "x" << c.height;
        EXPECT_EQ(texels.height, c.outHeight) << c.width << "x" << c.height;
        EXPECT_EQ(texels.texels.size(), size_t(c.outWidth) * size_t(c.outHeight));
    }
}

TEST(PictureTexels, BottomUpRowsBecomeTopDownTexelsWithPaletteAndAlpha) {
    CImage::Bitmap picture;
    ASSERT_TRUE(picture.allocate(2, 2, 8));
    // Palette entries are four bytes each, in the order blue, green, red and an unused one.
    picture.palette[4 * 1 + 2] = 200;  // entry 1: red 200
    picture.palette[4 * 2 + 0] = 100;  // entry 2: blue 100
    picture.palette[4 * 2 + 3] = 77;   // the fourth byte is ignored
    const uint8_t indices[] = {1, 1, 2, 0};  // bottom row first
    // The two-pixel rows lie back to back without padding, so four bytes fill the picture. The top
    // row is therefore 2, 0.
    std::memcpy(picture.pixels, indices, 4);
    PictureTexels texels;
    ASSERT_TRUE(loadPicture(picture, false, nullptr, false, 0, texels));
    EXPECT_EQ(texels.texels[0], 0xFF000064u);  // top-left: index 2
    // Index 0 was never given a colour and comes out as opaque black.
    EXPECT_EQ(texels.texels[1], 0xFF000000u);
    EXPECT_EQ(texels.texels[2], 0xFFC80000u);  // bottom-left: index 1

    CImage::Bitmap withAlpha;
    ASSERT_TRUE(withAlpha.allocate(1, 1, 32));
    // At 32 bits the fourth byte is kept as alpha, unlike a palette entry's: the bytes 1, 2, 3,
    // 0x40 become 0x40030201.
    const uint8_t bgra[] = {1, 2, 3, 0x40};
    std::memcpy(withAlpha.pixels, bgra, 4);
    ASSERT_TRUE(loadPicture(withAlpha, false, nullptr, false, 0, texels));
    EXPECT_EQ(texels.texels[0], 0x40030201u);

    CImage::Bitmap noPalette;
    ASSERT_TRUE(noPalette.allocate(1, 1, 8));
    delete[] noPalette.palette;
    // Cleared so that the bitmap does not free the palette a second time; an 8-bit picture without
    // one is refused.
    noPalette.palette = nullptr;
    EXPECT_FALSE(loadPicture(noPalette, false, nullptr, false, 0, texels));
    CImage::Bitmap empty;
    EXPECT_FALSE(loadPicture(empty, false, nullptr, false, 0, texels));
}

// The tolerance applies to each channel separately: red 245 is 10 away from 255 and still matches,
// 244 is 11 away and does not, although its other channels match exactly.
TEST(PictureTexels, ColourKeyWithInclusiveTolerance) {
    struct Case {
        uint8_t red, green, blue, tolerance;
        bool transparent;
    } cases[] = {
        {250, 5, 250, 10, true}, {245, 10, 255, 10, true}, {244, 0, 255, 10, false},
        {255, 0, 255, 0, true},  {254, 0, 255, 0, false},
    };
    for (const Case& c : cases) {
        CImage::Bitmap picture;
        ASSERT_TRUE(picture.allocate(1, 1, 24));
        picture.pixels[0] = c.blue;
        picture.pixels[1] = c.green;
        picture.pixels[2] = c.red;
        ColorKey key;
        key.set(255, 0, 255, c.tolerance);
        PictureTexels texels;
        ASSERT_TRUE(loadPicture(picture, false, &key, false, 0, texels));
        EXPECT_EQ(texels.texels[0] >> 24, c.transparent ? 0u : 255u) << int(c.red) << "," << int(c.green);
        // A keyed texel loses its alpha but keeps its colour.
        EXPECT_EQ(texels.texels[0] & 0xFFFFFF, uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue);
    }
}
