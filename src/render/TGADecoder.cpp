// TGA: true-colour (types 2 and 10, 24 or 32 bits) and grey (types 3 and 11, 8 bits) pictures,
// uncompressed or run-length encoded. The image ID and any colour map are skipped; the origin
// bits of the descriptor byte decide whether rows run bottom-up or top-down and left or right,
// and its alpha bit count whether the fourth byte of a 32-bit pixel is alpha.
#include "render/Bitmap.h"

#include "base/Log.h"
#include "render/ImageBytes.h"

#include <cstring>

namespace CImage {

namespace {

constexpr uint64_t headerBytes = 18;

// Run-length packets from position until the picture is full; a packet passing the picture's
// end is cut there. False when the data ends first.
bool decodePackets(const ImageBytes& bytes, uint64_t position, uint8_t* out, size_t pixelCount, size_t depth) {
    size_t done = 0;
    while (done < pixelCount) {
        if (!bytes.has(position, 1)) return false;
        uint32_t header = bytes.u8(position++);
        if (header & 0x80) {
            size_t run = header - 127;
            const uint8_t* pixel = bytes.at(position, depth);
            if (!pixel) return false;
            position += depth;
            for (; run > 0 && done < pixelCount; --run, ++done) std::memcpy(out + done * depth, pixel, depth);
        } else {
            size_t run = header + 1;
            if (run > pixelCount - done) run = pixelCount - done;
            const uint8_t* pixels = bytes.at(position, run * depth);
            if (!pixels) return false;
            position += (header + 1) * depth;
            std::memcpy(out + done * depth, pixels, run * depth);
            done += run;
        }
    }
    return true;
}

void mirrorRows(Bitmap& picture) {
    const size_t depth = size_t(picture.bitsPerPixel / 8), row = size_t(picture.rowBytes());
    for (int y = 0; y < picture.height; ++y) {
        uint8_t* line = picture.pixels + row * size_t(y);
        for (int l = 0, r = picture.width - 1; l < r; ++l, --r)
            for (size_t c = 0; c < depth; ++c) {
                uint8_t t = line[size_t(l) * depth + c];
                line[size_t(l) * depth + c] = line[size_t(r) * depth + c];
                line[size_t(r) * depth + c] = t;
            }
    }
}

}  // namespace

bool loadTGA(FileInterface& file, Bitmap& picture) {
    Log::enter("CImage", "loadTGA");
    picture.clear();
    ImageBytes bytes;
    if (!bytes.readAll(file) || !bytes.has(0, headerBytes)) {
        Log::error("while reading .tga data, aborting");
        return false;
    }
    const uint32_t type = bytes.u8(2), depth = bytes.u8(16), descriptor = bytes.u8(17);
    const int width = int(bytes.u16(12)), height = int(bytes.u16(14));
    if (type == 0) {
        Log::error("unknown image");
        return false;
    }
    if (depth == 16) {
        Log::error("16-Bit .tga Files currently not supportet");
        return false;
    }
    if (type == 1 || type == 9) {
        Log::error("palettes are currently not supportet");
        return false;
    }
    const bool grey = type == 3 || type == 11;
    const bool runLength = type == 10 || type == 11;
    if ((type != 2 && type != 3 && type != 10 && type != 11) || (grey ? depth != 8 : depth != 24 && depth != 32)) {
        Log::error("unknown image");
        return false;
    }
    uint64_t position = headerBytes + bytes.u8(0);
    if (bytes.u8(1) == 1) position += uint64_t(bytes.u16(5)) * ((bytes.u8(7) + 7) / 8);
    const size_t bytesPerPixel = depth / 8;
    const size_t pixelCount = size_t(width) * size_t(height);
    // The least data that can fill the picture (a run-length packet covers at most 128 pixels
    // with 1 + depth bytes) must be there before the picture is allocated, so a few bytes that
    // claim a huge picture cost no memory.
    const uint64_t leastData = runLength ? (pixelCount + 127) / 128 * (1 + bytesPerPixel)
                                         : pixelCount * bytesPerPixel;
    if (!bytes.has(position, leastData)) {
        Log::error("while reading .tga data, aborting");
        return false;
    }
    if (!picture.allocate(width, height, int(depth))) {
        Log::error("invalid size %ix%i", width, height);
        return false;
    }
    if (grey) picture.setGreyPalette();
    bool complete;
    if (runLength) {
        complete = decodePackets(bytes, position, picture.pixels, pixelCount, bytesPerPixel);
    } else {
        const uint8_t* data = bytes.at(position, pixelCount * bytesPerPixel);
        complete = data != nullptr;
        if (complete) std::memcpy(picture.pixels, data, pixelCount * bytesPerPixel);
    }
    if (!complete) {
        picture.clear();
        Log::error("while reading .tga data, aborting");
        return false;
    }
    // A 32-bit picture whose descriptor declares no alpha bits carries no alpha: opaque.
    if (depth == 32 && (descriptor & 0x0F) == 0)
        for (size_t i = 3; i < pixelCount * 4; i += 4) picture.pixels[i] = 255;
    // Bit 5 set: the first row is the top one; bit 4 set: rows run from right to left.
    if (descriptor & 0x20) picture.flipRows();
    if (descriptor & 0x10) mirrorRows(picture);
    Log::leave();
    return true;
}

}  // namespace CImage
