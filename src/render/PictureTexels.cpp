// Picture-to-texel conversion for the texture loader.
#include "render/PictureTexels.h"

#include <cmath>

// Turns a decoded picture into texels by walking the target grid and fetching one source pixel for
// each texel. The target size is settled first, since the scale factors and the buffer size follow
// from it. Palette lookup and colour key then happen in the same walk.
int nearestPowerOfTwo(int n) {
    if (n < 1) return 1;
    float exponent = std::log(float(n)) / std::log(2.0f);
    int shift = int(exponent + 0.5f);
    if (shift > 30) shift = 30;
    return 1 << shift;
}

namespace {

bool within(int value, int keyValue, int tolerance) {
    return value >= keyValue - tolerance && value <= keyValue + tolerance;
}

}  // namespace

bool loadPicture(const CImage::Bitmap& picture, bool powerOfTwo, const ColorKey* key, bool clamp, int maxEdge,
                 PictureTexels& result) {
    // Emptied before the checks, so a refused picture leaves no texels of an earlier one behind.
    result.texels.clear();
    result.width = result.height = 0;
    if (!picture.pixels || picture.width < 1 || picture.height < 1) return false;
    const int depth = picture.bitsPerPixel;
    if ((depth == 8 && !picture.palette) || (depth != 8 && depth != 24 && depth != 32)) return false;

    int width = picture.width, height = picture.height;
    if (powerOfTwo) {
        width = nearestPowerOfTwo(width);
        height = nearestPowerOfTwo(height);
    }
    // The clamp follows the rounding and treats each edge alone: 1024 x 256 with maxEdge 512
    // becomes 512 x 256, which changes the proportions.
    if (clamp && maxEdge > 0) {
        if (width > maxEdge) width = maxEdge;
        if (height > maxEdge) height = maxEdge;
    }
    const float sx = float(picture.width) / float(width);
    const float sy = float(picture.height) / float(height);
    const size_t row = size_t(picture.rowBytes());
    const size_t bytesPerPixel = size_t(depth / 8);
    result.texels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        // Truncation picks the source row: 5 rows scaled to 4 give sy 1.25 and rows 0, 1, 2, 3.
        // The check below catches float rounding past the last row.
        int sourceRow = int(float(y) * sy);
        if (sourceRow >= picture.height) sourceRow = picture.height - 1;
        const uint8_t* line = picture.pixels + row * size_t(picture.height - 1 - sourceRow);
        uint32_t* out = result.texels.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            int sourceColumn = int(float(x) * sx);
            if (sourceColumn >= picture.width) sourceColumn = picture.width - 1;
            const uint8_t* p = line + size_t(sourceColumn) * bytesPerPixel;
            if (depth == 8) p = picture.palette + 4 * size_t(*p);
            uint32_t blue = p[0], green = p[1], red = p[2];
            uint32_t alpha = depth == 32 ? p[3] : 255;
            // Both ends of the tolerance count as a match. Only alpha is cleared; the texel keeps
            // its colour.
            if (key && within(int(red), key->red, key->tolerance) && within(int(green), key->green, key->tolerance) &&
                within(int(blue), key->blue, key->tolerance))
                alpha = 0;
            out[x] = alpha << 24 | red << 16 | green << 8 | blue;
        }
    }
    result.width = width;
    result.height = height;
    return true;
}
