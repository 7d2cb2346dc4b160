// Texel operations on level views. Channels are the bytes of 0xAARRGGBB: blue at shift 0,
// green 8, red 16, alpha 24.
#include "render/TexelOps.h"

namespace TexelOps {

namespace {

constexpr float byteToUnit = 0.003921569f;  // 1 / 255

int channel(uint32_t texel, int shift) { return int((texel >> shift) & 0xFF); }

// Each channel is clamped before it is shifted, so callers may pass results outside a byte: 300
// becomes 255 and -5 becomes 0 instead of spilling into the channel above.
uint32_t pack(int a, int r, int g, int b) {
    auto clampByte = [](int v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); };
    return clampByte(a) << 24 | clampByte(r) << 16 | clampByte(g) << 8 | clampByte(b);
}

int clampInt(int v, int low, int high) { return v < low ? low : v > high ? high : v; }

}  // namespace

void mipLevel(const TexelView& source, const TexelView& target) {
    if (!source.isValid() || !target.isValid()) return;
    const int w = source.width, h = source.height;
    for (int y = 0; y < target.height; ++y) {
        // Target texel (x, y) is centred on source texel (2x, 2y). The clamp matters when one edge
        // has already shrunk to a single texel while the other still halves.
        const int cy = clampInt(2 * y, 0, h - 1);
        const int above = 2 * y - 1 < 0 ? 0 : clampInt(2 * y - 1, 0, h - 1);
        // Past an edge the centre stands in for the missing neighbour, so the filter still has
        // five taps. In a source 4 wide, target x = 1 reads columns 1, 2 and 3, while x = 0 reads
        // column 0 twice and column 1.
        const int below = 2 * y + 1 >= h ? cy : 2 * y + 1;
        for (int x = 0; x < target.width; ++x) {
            const int cx = clampInt(2 * x, 0, w - 1);
            const int left = 2 * x - 1 < 0 ? 0 : clampInt(2 * x - 1, 0, w - 1);
            const int right = 2 * x + 1 >= w ? cx : 2 * x + 1;
            const uint32_t centre = source.at(cx, cy);
            const uint32_t neighbours[4] = {source.at(right, cy), source.at(left, cy), source.at(cx, below),
                                            source.at(cx, above)};
            int sums[3];
            for (int c = 0; c < 3; ++c) {
                const int shift = 8 * c;
                const int own = channel(centre, shift);
                int sum = own;
                for (uint32_t n : neighbours) {
                    // The product is formed in double and then rounded to float, which makes alpha
                    // 255 exactly 1 and leaves nothing of the centre's colour in an opaque
                    // neighbour's share.
                    const float a = float(double(channel(n, 24)) * 0.003921568859368563);
                    const float rest = 1.0f - a;
                    sum += int(a * float(channel(n, shift)) + rest * float(own));
                }
                // With a centre of 100, one opaque neighbour of 200 and three transparent ones,
                // the sum is 100 + 200 + 3 * 100 = 600 and the result 120. The divisor stays 5
                // because transparent neighbours still add the centre's value.
                sums[c] = sum / 5;
            }
            target.at(x, y) = pack(channel(centre, 24), sums[2], sums[1], sums[0]);
        }
    }
}

void setAlphaFromChannel(const TexelView& level, int mode) {
    if (!level.isValid()) return;
    int shift;
    bool inverted = mode >= 6;
    switch (mode) {
    case 1: case 6: shift = 16; break;
    case 2: case 7: shift = 8; break;
    case 3: case 8: shift = 0; break;
    // Unknown modes leave here before any texel is written, including 4, 5 and those above 8, for
    // which inverted may already be set.
    default: return;
    }
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x) {
            uint32_t& t = level.at(x, y);
            uint32_t a = uint32_t(channel(t, shift));
            if (inverted) a = 255 - a;
            // Only the alpha byte is replaced. In mode 6, 0x80C81020 has red 200, so its alpha
            // becomes 55 and the texel 0x37C81020.
            t = (t & 0x00FFFFFFu) | a << 24;
        }
}

void correctAlphaBorder(const TexelView& level) {
    if (!level.isValid()) return;
    const int w = level.width, h = level.height;
    // Left, upper left, upper, upper right, right, lower right, lower, lower left.
    static const int dx[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    static const int dy[8] = {0, -1, -1, -1, 0, 1, 1, 1};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t texel = level.at(x, y);
            // Any non-zero alpha makes a texel a source, not just 255.
            if ((texel >> 24) == 0) continue;
            for (int i = 0; i < 8; ++i) {
                // The size is added before the remainder because % keeps the sign of a negative
                // operand: at x = 0 in a level 32 wide, the left neighbour is (0 - 1 + 32) % 32 =
                // 31.
                uint32_t& n = level.at((x + dx[i] + w) % w, (y + dy[i] + h) % h);
                // Keeping alpha 0 stops the filled texel from becoming a source later in the same
                // scan, so colour spreads by one texel only. A texel with several opaque
                // neighbours ends up with the colour of the last one scanned.
                if ((n >> 24) == 0) n = texel & 0x00FFFFFFu;
            }
        }
}

void drawRectangle(const TexelView& level, int x0, int y0, int x1, int y1, uint32_t colour) {
    if (!level.isValid()) return;
    const int w = level.width, h = level.height;
    // The -1 defaults must be resolved before the clamping, which would turn an x1 or y1 of -1
    // into 0 and shrink the fill to the first column or row.
    if (x0 == -1) x0 = 0;
    if (y0 == -1) y0 = 0;
    if (x1 == -1) x1 = w - 1;
    if (y1 == -1) y1 = h - 1;
    x0 = clampInt(x0, 0, w - 1);
    y0 = clampInt(y0, 0, h - 1);
    x1 = clampInt(x1, 0, w - 1);
    y1 = clampInt(y1, 0, h - 1);
    // Corners are not swapped: if x0 exceeds x1 or y0 exceeds y1 after clamping, nothing is drawn.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) level.at(x, y) = colour;
}

void multiply(const TexelView& level, const Color& factor) {
    if (!level.isValid()) return;
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x) {
            uint32_t& t = level.at(x, y);
            // Alpha is scaled like the colours. Fractions are cut off and pack limits the rest, so
            // 200 times 1.5 gives 255.
            t = pack(int(float(channel(t, 24)) * factor.a), int(float(channel(t, 16)) * factor.r),
                     int(float(channel(t, 8)) * factor.g), int(float(channel(t, 0)) * factor.b));
        }
}

void mult(const TexelView& target, const TexelView& source, int alpha) {
    if (!target.isValid() || !source.isValid()) return;
    const int w = target.width < source.width ? target.width : source.width;
    const int h = target.height < source.height ? target.height : source.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            ColorARGB src;
            src.value = source.at(x, y);
            // The weight must be read before the next line can replace the alpha. A source alpha
            // of 64 with an alpha argument of 255 still blends at about 0.25; the 255 only enters
            // the blended alpha channel.
            const float s = float(src.getAlpha()) * byteToUnit;
            if (alpha != -1) src = ColorARGB(alpha, src.getRed(), src.getGreen(), src.getBlue());
            ColorARGB own;
            own.value = target.at(x, y);
            const Color a = own.toColor() * (1.0f - s);
            const Color b = src.toColor() * s;
            target.at(x, y) = pack(int(255.0f * (a.a + b.a)), int(255.0f * (a.r + b.r)), int(255.0f * (a.g + b.g)),
                                   int(255.0f * (a.b + b.b)));
        }
}

ColorARGB averageColor(const TexelView& level) {
    if (!level.isValid()) return ColorARGB(0, 0, 0, 0);
    float sums[4] = {0, 0, 0, 0};
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x) {
            const uint32_t t = level.at(x, y);
            // Every texel counts equally whatever its alpha, so the colours of fully transparent
            // texels also move the mean.
            for (int c = 0; c < 4; ++c) sums[c] += float(channel(t, 8 * c)) * byteToUnit;
        }
    const float scale = 1.0f / float(level.width * level.height);
    int mean[4];
    // Means are cut, not rounded: values 10 and 21 average to 15.
    for (int c = 0; c < 4; ++c) mean[c] = int(sums[c] * scale * 255.0f);
    return ColorARGB(mean[3], mean[2], mean[1], mean[0]);
}

// Each target texel mixes just four source texels, whatever the scale. Shrinking a width of 8 to 2
// reads columns 0, 1, 4 and 5, and the others have no influence.
void resample(const TexelView& source, const TexelView& target, Edges edges) {
    if (!source.isValid() || !target.isValid()) return;
    const int sw = source.width, sh = source.height;
    auto next = [edges](int i, int size) {
        return edges == Edges::wrap ? (i + 1) % size : clampInt(i + 1, 0, size - 1);
    };
    for (int y = 0; y < target.height; ++y) {
        const float fy = float(y) / float(target.height) * float(sh);
        const int iy = clampInt(int(fy), 0, sh - 1), iy1 = next(iy, sh);
        const float ay = fy - float(iy);
        for (int x = 0; x < target.width; ++x) {
            const float fx = float(x) / float(target.width) * float(sw);
            // Enlarging a width of 2 to 4 puts x = 3 at fx = 1.5, so ix is 1 and ax is 0.5. The
            // second column is then 0 when wrapping and 1 when clamping.
            const int ix = clampInt(int(fx), 0, sw - 1), ix1 = next(ix, sw);
            const float ax = fx - float(ix);
            const uint32_t p00 = source.at(ix, iy), p10 = source.at(ix1, iy), p01 = source.at(ix, iy1),
                           p11 = source.at(ix1, iy1);
            int out[4];
            for (int c = 0; c < 4; ++c) {
                const int s = 8 * c;
                // The four weights add up to 1. Colours are mixed without regard to alpha, so a
                // transparent texel's colour also shows in its neighbourhood.
                out[c] = int(ay * (ax * float(channel(p11, s)) + (1 - ax) * float(channel(p01, s))) +
                             (1 - ay) * (ax * float(channel(p10, s)) + (1 - ax) * float(channel(p00, s))));
            }
            target.at(x, y) = pack(out[3], out[2], out[1], out[0]);
        }
    }
}

void composeIcon(const TexelView& colour, const TexelView& mask, uint32_t background, bool useMask,
                 const TexelView& result) {
    if (!colour.isValid() || !result.isValid()) return;
    // The mask is only examined when it is asked for; otherwise an invalid view may be passed.
    if (useMask && !mask.isValid()) return;
    const int w = colour.width < result.width ? colour.width : result.width;
    const int h = colour.height < result.height ? colour.height : result.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t icon = colour.at(x, y);
            float weights[3];
            if (useMask && x < mask.width && y < mask.height) {
                const uint32_t m = mask.at(x, y);
                // Each mask channel weighs its own colour channel: black gives 1 and shows the
                // icon, white gives 0 and shows the background.
                for (int c = 0; c < 3; ++c) weights[c] = 1.0f - float(channel(m, 8 * c)) * byteToUnit;
            } else {
                // With useMask set, this branch is reached only outside a mask smaller than the
                // icon, where the icon counts as opaque. Without it, an icon alpha of 128 mixes
                // 200 over 100 to 150.
                const float w0 = useMask ? 1.0f : float(channel(icon, 24)) * byteToUnit;
                weights[0] = weights[1] = weights[2] = w0;
            }
            int out[3];
            for (int c = 0; c < 3; ++c)
                out[c] = int(float(channel(icon, 8 * c)) * weights[c] +
                             float(channel(background, 8 * c)) * (1.0f - weights[c]));
            // The one alpha value follows the first weight, which comes from the mask's blue
            // channel. Full weight gives 255, zero weight the background's own alpha.
            const int a = int(255.0f * weights[0] + float(channel(background, 24)) * (1.0f - weights[0]));
            result.at(x, y) = pack(a, out[2], out[1], out[0]);
        }
}

bool hasAlpha(const TexelView& level) {
    if (!level.isValid()) return false;
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x)
            if (level.at(x, y) >> 24) return true;
    // An invalid level and one whose alpha bytes are all 0 give the same answer.
    return false;
}

}  // namespace TexelOps
