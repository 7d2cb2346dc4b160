// PCX: 8 bits per plane, one plane (palette indices, with the 256-colour palette at the end of
// version-5 files, otherwise shown as grey) or three planes (red, green, blue), run-length
// encoded lines. Lines must hold at least the picture's width in every plane, and the data must
// cover every line.
#include "render/Bitmap.h"

#include "base/Log.h"
#include "render/ImageBytes.h"

#include <vector>

namespace CImage {

namespace {

constexpr uint64_t headerBytes = 128;
constexpr uint64_t paletteBytes = 769;  // the marker 12 and 256 red, green, blue triplets

// The palette at the end of a version-5 file; false when the marker is missing.
bool readPCXPalette(const ImageBytes& bytes, Bitmap& picture) {
    if (bytes.size() < headerBytes + paletteBytes) return false;
    const uint64_t at = bytes.size() - paletteBytes;
    if (bytes.u8(at) != 12) return false;
    const uint8_t* rgb = bytes.at(at + 1, 768);
    for (int i = 0; i < 256; ++i) {
        picture.palette[4 * i] = rgb[3 * i + 2];
        picture.palette[4 * i + 1] = rgb[3 * i + 1];
        picture.palette[4 * i + 2] = rgb[3 * i];
        picture.palette[4 * i + 3] = 0;
    }
    return true;
}

// Decodes one line of count bytes from position; a run that passes the line's end is cut there.
// False when the data ends first.
bool decodePCXLine(const ImageBytes& bytes, uint64_t& position, uint8_t* line, size_t count) {
    size_t done = 0;
    while (done < count) {
        if (!bytes.has(position, 1)) return false;
        uint32_t value = bytes.u8(position++);
        size_t run = 1;
        if (value >= 192) {
            run = value & 63;
            if (!bytes.has(position, 1)) return false;
            value = bytes.u8(position++);
        }
        for (; run > 0 && done < count; --run) line[done++] = uint8_t(value);
    }
    return true;
}

}  // namespace

bool loadPCX(FileInterface& file, Bitmap& picture) {
    picture.clear();
    ImageBytes bytes;
    if (!bytes.readAll(file) || !bytes.has(0, headerBytes) || bytes.u8(0) != 10) {
        Log::info("not a PCX file");
        return false;
    }
    const int width = bytes.s16(8) - bytes.s16(4) + 1;
    const int height = bytes.s16(10) - bytes.s16(6) + 1;
    const uint32_t bitsPerPlane = bytes.u8(3), planes = bytes.u8(65), lineBytes = bytes.u16(66);
    if (bitsPerPlane != 8 || (planes != 1 && planes != 3)) {
        Log::info("%u planes of %u bits are not decoded here", planes, bitsPerPlane);
        return false;
    }
    if (int64_t(lineBytes) < width || !picture.allocate(width, height, int(8 * planes))) {
        Log::info("invalid size %ix%i with %u bytes per line", width, height, lineBytes);
        picture.clear();
        return false;
    }
    if (planes == 1 && !(bytes.u8(1) == 5 && readPCXPalette(bytes, picture))) picture.setGreyPalette();

    std::vector<uint8_t> line(size_t(lineBytes) * planes);
    uint64_t position = headerBytes;
    const size_t row = size_t(picture.rowBytes());
    for (int y = 0; y < height; ++y) {
        if (!decodePCXLine(bytes, position, line.data(), line.size())) {
            Log::info("the image data ends in line %i", y);
            picture.clear();
            return false;
        }
        // The file's first line is the top row.
        uint8_t* out = picture.pixels + row * size_t(height - 1 - y);
        if (planes == 1) {
            for (int x = 0; x < width; ++x) out[x] = line[size_t(x)];
        } else {
            for (int x = 0; x < width; ++x) {
                out[3 * x] = line[2 * size_t(lineBytes) + size_t(x)];
                out[3 * x + 1] = line[size_t(lineBytes) + size_t(x)];
                out[3 * x + 2] = line[size_t(x)];
            }
        }
    }
    return true;
}

}  // namespace CImage
