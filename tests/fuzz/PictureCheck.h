// What every image target checks after a decode: a picture with pixels holds the pixels and
// palette its size and depth promise (ASan reports a read past them), and a failed decode leaves
// nothing. A file of a layout the decoder leaves to D3DX succeeds with an empty picture.
#pragma once

#include "FuzzSupport.h"
#include "render/Bitmap.h"

#include <cstdint>
#include <cstdlib>

namespace fuzz {

inline void checkPicture(bool decoded, CImage::Bitmap& picture) {
    if (!decoded || !picture.pixels) {
        if (picture.pixels || picture.palette) std::abort();
        return;
    }
    if (picture.width <= 0 || picture.height <= 0) std::abort();
    if (picture.bitsPerPixel != 8 && picture.bitsPerPixel != 24 && picture.bitsPerPixel != 32)
        std::abort();
    if ((picture.bitsPerPixel == 8) != (picture.palette != nullptr)) std::abort();
    const int64_t bytes = int64_t(picture.rowBytes()) * picture.height;
    unsigned sum = 0;
    for (int64_t i = 0; i < bytes; ++i) sum += picture.pixels[i];
    if (picture.palette)
        for (int i = 0; i < 256 * 4; ++i) sum += picture.palette[i];
    // The sum is kept so the reads above are not optimised away.
    volatile unsigned keep = sum;
    (void)keep;
    picture.flipRows();
}

// Decodes the bytes as a file of the given extension and checks the result.
inline void decodeAs(const uint8_t* data, size_t size, const char* extension) {
    MemoryFile memory(data, size);
    CImage::Bitmap picture;
    const bool decoded = CImage::Bitmap::load(memory.file(), picture, String(extension));
    checkPicture(decoded, picture);
}

}  // namespace fuzz
