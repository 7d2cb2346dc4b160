// Texel operations on memory views, including views whose pitch is wider than their rows.
#include "render/TexelOps.h"

#include <gtest/gtest.h>

namespace {

// A view with padding after every row, filled with a guard value that must survive.
struct PaddedImage {
    static constexpr uint32_t guard = 0xDEADBEEF;
    std::vector<uint32_t> memory;
    TexelView view;
    PaddedImage(int w, int h, uint32_t value) : memory(size_t(w + 3) * size_t(h), guard) {
        view = TexelView{reinterpret_cast<uint8_t*>(memory.data()), 4 * (w + 3), w, h};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) view.at(x, y) = value;
    }
    bool guardsKept() const {
        for (int y = 0; y < view.height; ++y)
            for (int x = view.width; x < view.width + 3; ++x)
                if (memory[size_t(y) * size_t(view.width + 3) + size_t(x)] != guard) return false;
        return true;
    }
};

int countOf(const TexelView& v, uint32_t value) {
    int n = 0;
    for (int y = 0; y < v.height; ++y)
        for (int x = 0; x < v.width; ++x) n += v.at(x, y) == value;
    return n;
}

}  // namespace

TEST(TexelOps, MipmapsOfUniformGreyStayGrey) {
    PaddedImage level0(4, 4, 0xFF646464);
    PaddedImage level1(2, 2, 0), level2(1, 1, 0);
    TexelOps::mipLevel(level0.view, level1.view);
    TexelOps::mipLevel(level1.view, level2.view);
    EXPECT_EQ(countOf(level1.view, 0xFF646464), 4);
    EXPECT_EQ(level2.view.at(0, 0), 0xFF646464u);
    EXPECT_TRUE(level1.guardsKept());
}

TEST(TexelOps, TransparentNeighboursDoNotDarkenOpaqueEdges) {
    // A red square (2..5) on transparent black in 8 x 8.
    TexelImage level0(8, 8, 0x00000000);
    for (int y = 2; y <= 5; ++y)
        for (int x = 2; x <= 5; ++x) level0.view().at(x, y) = 0xFFFF0000;
    TexelImage level1(4, 4);
    TexelOps::mipLevel(level0.view(), level1.view());
    for (int y = 1; y <= 2; ++y)
        for (int x = 1; x <= 2; ++x) EXPECT_EQ(level1.view().at(x, y), 0xFFFF0000u) << x << "," << y;
    EXPECT_EQ(level1.view().at(0, 0), 0x00000000u);

    // An opaque neighbour does count: a blue texel right of a white centre.
    TexelImage mixed(2, 1, 0xFFFFFFFF);
    mixed.view().at(1, 0) = 0xFF0000FF;
    TexelImage half(1, 1);
    TexelOps::mipLevel(mixed.view(), half.view());
    // Red and green: (255 + 0 + 3 x 255) / 5 = 204; blue stays 255.
    EXPECT_EQ(half.view().at(0, 0), 0xFFCCCCFFu);
}

TEST(TexelOps, AlphaFromChannel) {
    struct Case {
        int mode;
        uint32_t alpha;
    } cases[] = {{1, 0x30}, {2, 0x20}, {3, 0x10}, {6, 0xCF}, {7, 0xDF}, {8, 0xEF}, {4, 0x55}, {0, 0x55}};
    for (const Case& c : cases) {
        PaddedImage level(3, 2, 0x55302010);
        TexelOps::setAlphaFromChannel(level.view, c.mode);
        EXPECT_EQ(countOf(level.view, c.alpha << 24 | 0x302010), 6) << c.mode;
        EXPECT_TRUE(level.guardsKept());
    }
    // White glyphs on black: glyphs opaque, background transparent.
    TexelImage font(2, 1, 0xFF000000);
    font.view().at(0, 0) = 0xFFFFFFFF;
    TexelOps::setAlphaFromChannel(font.view(), 1);
    EXPECT_EQ(font.view().at(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(font.view().at(1, 0), 0x00000000u);
}

TEST(TexelOps, AlphaBorderSpreadsOneTexelAndWraps) {
    TexelImage level(5, 4, 0x00000000);
    level.view().at(0, 1) = 0xFF112233;
    TexelOps::correctAlphaBorder(level.view());
    const TexelView v = level.view();
    EXPECT_EQ(v.at(1, 1), 0x00112233u);  // right
    EXPECT_EQ(v.at(4, 1), 0x00112233u);  // left, wrapped to the last column
    EXPECT_EQ(v.at(4, 0), 0x00112233u);  // upper left, wrapped
    EXPECT_EQ(v.at(0, 2), 0x00112233u);  // below
    EXPECT_EQ(v.at(2, 1), 0x00000000u);  // two texels away: untouched
    EXPECT_EQ(v.at(0, 1), 0xFF112233u);
    EXPECT_EQ(countOf(v, 0x00112233), 8);
}

TEST(TexelOps, DrawRectangleClampsItsCornersIntoTheLevel) {
    struct Case {
        int x0, y0, x1, y1, coloured;
    } cases[] = {{3, 3, 3, 3, 1},  {7, 7, 7, 7, 1},      {7, 0, 7, 7, 8},   {0, 7, -1, 7, 8},
                 {6, 6, 7, 7, 4},  {-1, -1, -1, -1, 64}, {5, 0, 2, 7, 0},   {0, 0, 100, 1, 16},
                 {-20, -20, 1, 1, 4}, {9, 9, 12, 12, 1}};
    for (const Case& c : cases) {
        PaddedImage level(8, 8, 0xFF000000);
        TexelOps::drawRectangle(level.view, c.x0, c.y0, c.x1, c.y1, 0xFFFFFFFF);
        EXPECT_EQ(countOf(level.view, 0xFFFFFFFF), c.coloured) << c.x0 << "," << c.y0 << "," << c.x1 << "," << c.y1;
        EXPECT_TRUE(level.guardsKept());
    }
    // The last column drawn alone is one texel wide: its left neighbour keeps its colour.
    PaddedImage level(8, 8, 0xFF000000);
    TexelOps::drawRectangle(level.view, 7, 2, 7, 4, 0xFFFFFFFF);
    EXPECT_EQ(level.view.at(6, 3), 0xFF000000u);
    EXPECT_EQ(level.view.at(7, 3), 0xFFFFFFFFu);

    PaddedImage line(1, 3, 0);
    TexelOps::drawRectangle(line.view, 5, 5, 5, 5, 0xFFFFFFFF);
    EXPECT_EQ(countOf(line.view, 0xFFFFFFFF), 1);  // the last row of the only column
    EXPECT_EQ(line.view.at(0, 2), 0xFFFFFFFFu);
}

TEST(TexelOps, MultiplyHalvesColoursAndKeepsAlpha) {
    PaddedImage level(2, 2, 0xFFFFFFFF);
    TexelOps::multiply(level.view, Color(1.0f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(countOf(level.view, 0xFF7F7F7F), 4);
    EXPECT_TRUE(level.guardsKept());
}

TEST(TexelOps, MultBlendsBySourceAlpha) {
    struct Case {
        uint32_t own, source;
        int alpha;
        uint32_t result;
    } cases[] = {
        {0xFF102030, 0xFFC8643C, -1, 0xFFC8643C},  // opaque source replaces
        {0xFF102030, 0x00C8643C, -1, 0xFF102030},  // transparent source keeps
        {0x80FFFFFF, 0xFF000000, 0x40, 0x40000000},  // alpha replaces the source's alpha channel only
    };
    for (const Case& c : cases) {
        PaddedImage own(2, 2, c.own), source(2, 2, c.source);
        TexelOps::mult(own.view, source.view, c.alpha);
        EXPECT_EQ(countOf(own.view, c.result), 4) << std::hex << c.source;
    }
    // A smaller source blends only where it has texels.
    PaddedImage own(4, 4, 0xFF102030), source(2, 1, 0xFFFFFFFF);
    TexelOps::mult(own.view, source.view, -1);
    EXPECT_EQ(countOf(own.view, 0xFFFFFFFF), 2);
    EXPECT_EQ(countOf(own.view, 0xFF102030), 14);
}

TEST(TexelOps, AverageOfTheCheckerboard) {
    TexelImage board(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) board.view().at(x, y) = ((y >> 2 ^ x >> 2) & 1) ? 0xFF000084 : 0xFFFF0000;
    ColorARGB mean = TexelOps::averageColor(board.view());
    EXPECT_EQ(mean.getAlpha(), 255);
    EXPECT_NEAR(mean.getRed(), 127, 1);
    EXPECT_NEAR(mean.getBlue(), 66, 1);
    EXPECT_EQ(mean.getGreen(), 0);
}

TEST(TexelOps, ResampleBilinearAtTheEdges) {
    // 2 x 1: black, white, upscaled to 4 x 1. Past the last column a clamped filter keeps white,
    // a wrapping one blends back towards black.
    TexelImage source(2, 1, 0xFF000000);
    source.view().at(1, 0) = 0xFFFFFFFF;
    struct Case {
        TexelOps::Edges edges;
        uint32_t texels[4];
    } cases[] = {{TexelOps::Edges::clamp, {0xFF000000, 0xFF7F7F7F, 0xFFFFFFFF, 0xFFFFFFFF}},
                 {TexelOps::Edges::wrap, {0xFF000000, 0xFF7F7F7F, 0xFFFFFFFF, 0xFF7F7F7F}}};
    for (const Case& c : cases) {
        PaddedImage target(4, 1, 0);
        TexelOps::resample(source.view(), target.view, c.edges);
        for (int x = 0; x < 4; ++x) EXPECT_EQ(target.view.at(x, 0), c.texels[x]) << int(c.edges) << ":" << x;
        EXPECT_TRUE(target.guardsKept());
        // The same size copies.
        TexelImage same(2, 1);
        TexelOps::resample(source.view(), same.view(), c.edges);
        EXPECT_EQ(same.texels, source.texels);
    }

    // A 48 x 48 icon with a red left column and top row, white elsewhere, scaled to 64 x 64: the
    // right column and the bottom row stay white (from the third texel on, where the filter no
    // longer reaches the red ones).
    TexelImage icon(48, 48, 0xFFFFFFFF);
    for (int i = 0; i < 48; ++i) icon.view().at(0, i) = icon.view().at(i, 0) = 0xFFFF0000;
    TexelImage scaled(64, 64);
    TexelOps::resample(icon.view(), scaled.view(), TexelOps::Edges::clamp);
    for (int i = 2; i < 64; ++i) {
        EXPECT_EQ(scaled.view().at(63, i), 0xFFFFFFFFu) << "right column, row " << i;
        EXPECT_EQ(scaled.view().at(i, 63), 0xFFFFFFFFu) << "bottom row, column " << i;
    }
    EXPECT_EQ(scaled.view().at(0, 30), 0xFFFF0000u);
}

TEST(TexelOps, IconCompositionThroughMaskOrAlpha) {
    const uint32_t background = 0x80000000;
    TexelImage colour(2, 1, 0x00FF0000), mask(2, 1, 0x00000000);
    mask.view().at(1, 0) = 0x00FFFFFF;  // white: transparent
    TexelImage result(2, 1);
    TexelOps::composeIcon(colour.view(), mask.view(), background, true, result.view());
    EXPECT_EQ(result.view().at(0, 0), 0xFFFF0000u);
    EXPECT_EQ(result.view().at(1, 0), 0x80000000u);
    EXPECT_FALSE(TexelOps::hasAlpha(colour.view()));

    TexelImage withAlpha(1, 1, 0xFF00FF00);
    TexelImage alphaResult(1, 1);
    TexelOps::composeIcon(withAlpha.view(), TexelView{}, background, false, alphaResult.view());
    EXPECT_EQ(alphaResult.view().at(0, 0), 0xFF00FF00u);
    EXPECT_TRUE(TexelOps::hasAlpha(withAlpha.view()));
}
