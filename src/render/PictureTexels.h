// From a decoded picture to A8R8G8B8 texels: optional power-of-two sizing, the device's size
// clamp, nearest-neighbour scaling, the turn from bottom-up rows to top-down texels, palette
// lookup and the colour key.
#pragma once

#include "base/Color.h"
#include "render/Bitmap.h"

#include <cstdint>
#include <vector>

// 1 << trunc(log2(n) + 0.5): sizes round up from 2^k x 1.4142 (45 gives 32, 46 gives 64).
int nearestPowerOfTwo(int n);

struct PictureTexels {
    std::vector<uint32_t> texels;  // rows top-down, 0xAARRGGBB
    int width = 0;
    int height = 0;
};

// False when the picture has no pixels or a layout without a conversion (no palette at 8 bits,
// a depth other than 8, 24 or 32). maxEdge applies when clamp is set.
bool loadPicture(const CImage::Bitmap& picture, bool powerOfTwo, const ColorKey* key, bool clamp, int maxEdge,
                 PictureTexels& result);
