// BMP and device-independent bitmaps: the core (12-byte) and the info headers of 40 bytes and
// more (52, 56, 108, 124), 1, 4, 8, 24 and 32 bits per pixel, uncompressed (32-bit also with the
// plain blue-green-red bit fields), bottom-up or top-down. The pixel data is found through the
// file header's data offset when there is one, otherwise directly behind header, masks and
// palette (bitmap resources). Palettes hold the header's colour count; indices above it stay black.
#include "render/Bitmap.h"

#include "base/Log.h"
#include "render/ImageBytes.h"

namespace CImage {

namespace {

// Turns a whole BMP or headerless bitmap held in memory into the engine's picture. loadBMP parses
// and checks the header, allocates the picture, copies the palette and works out where the pixels
// start; decodeRows then unpacks the rows into the buffer. One running offset moves past header,
// masks and palette, so these steps must keep their order. Each failure after the allocation
// clears the picture again, so a caller sees a complete picture or an empty one.
constexpr uint32_t rgbCompression = 0;
constexpr uint32_t bitFieldsCompression = 3;

bool decodeRows(const ImageBytes& bytes, uint64_t dataOffset, int bits, bool topDown, Bitmap& picture,
                bool keepAlpha) {
    const int width = picture.width, height = picture.height;
    // File rows are padded to a multiple of four bytes: 3 pixels of 24 bits are 72 bits, (72 + 31)
    // / 32 * 4 = 12 bytes, while the picture's own row has 9.
    const uint64_t fileRow = (uint64_t(width) * uint64_t(bits) + 31) / 32 * 4;
    // This one test covers all rows, which is why the pointer fetched for each row below is used
    // without a check of its own.
    if (!bytes.has(dataOffset, fileRow * uint64_t(height))) {
        Log::info("the pixel data is incomplete");
        return false;
    }
    const size_t outRow = size_t(picture.rowBytes());
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = bytes.at(dataOffset + fileRow * uint64_t(y), fileRow);
        // The picture is stored bottom-up, so the first row of a top-down file goes to the last
        // row of the buffer.
        int target = topDown ? height - 1 - y : y;
        uint8_t* out = picture.pixels + outRow * size_t(target);
        if (bits <= 8) {
            const int perByte = 8 / bits;
            const int mask = (1 << bits) - 1;
            for (int x = 0; x < width; ++x) {
                // The leftmost pixel sits in the highest bits: with 4 bits, x = 0 gives shift 4
                // and x = 1 gives shift 0.
                int shift = 8 - bits * (x % perByte + 1);
                out[x] = uint8_t((in[x / perByte] >> shift) & mask);
            }
        } else if (bits == 24) {
            // outRow counts pixel bytes only, so the padding at the end of the file row is left
            // out.
            for (size_t i = 0; i < outRow; ++i) out[i] = in[i];
        } else {
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = in + 4 * x;
                if (keepAlpha) {
                    for (int c = 0; c < 4; ++c) out[4 * x + c] = p[c];
                } else {
                    // Without alpha the picture was allocated with 24 bits, so the fourth file
                    // byte is dropped and the output advances by three.
                    for (int c = 0; c < 3; ++c) out[3 * x + c] = p[c];
                }
            }
        }
    }
    return true;
}

}  // namespace

bool loadBMP(FileInterface& file, Bitmap& picture, bool withFileHeader) {
    picture.clear();
    ImageBytes bytes;
    if (!bytes.readAll(file)) {
        Log::info("the file could not be read");
        return false;
    }
    const uint64_t base = withFileHeader ? 14 : 0;
    const uint32_t headerSize = bytes.u32(base);
    // The first test confirms that the four size bytes exist; only then does headerSize count.
    // Sizes 0 to 11 and 13 to 39 match no known layout.
    if (!bytes.has(base, 4) || !bytes.has(base, headerSize) || (headerSize != 12 && headerSize < 40)) {
        Log::info("unknown bitmap header (%u bytes)", headerSize);
        return false;
    }
    int64_t width, height;
    uint32_t bits, compression = rgbCompression, colours = 0, paletteEntry = 4;
    if (headerSize == 12) {
        width = bytes.u16(base + 4);
        height = bytes.s16(base + 6);
        bits = bytes.u16(base + 10);
        paletteEntry = 3;
    } else {
        width = bytes.s32(base + 4);
        height = bytes.s32(base + 8);
        bits = bytes.u16(base + 14);
        compression = bytes.u32(base + 16);
        colours = bytes.u32(base + 32);
    }
    const bool topDown = height < 0;
    // The 64-bit type matters here: -2147483648 becomes 2147483648 without overflow and is then
    // refused by the size test.
    if (topDown) height = -height;
    if (width < 1 || height < 1 || width > maxPictureEdge || height > maxPictureEdge) {
        Log::info("invalid size %lldx%lld", static_cast<long long>(width), static_cast<long long>(height));
        return false;
    }

    uint64_t offset = base + headerSize;
    bool keepAlpha = false;
    if (compression == bitFieldsCompression && bits == 32) {
        // Masks follow a 40-byte header and are part of the longer ones.
        uint64_t masks = headerSize == 40 ? offset : base + 40;
        // Only masks that match the byte order blue, green, red are accepted, because decodeRows
        // copies bytes and never shifts colour channels.
        if (!bytes.has(masks, 12) || bytes.u32(masks) != 0xFF0000 || bytes.u32(masks + 4) != 0xFF00 ||
            bytes.u32(masks + 8) != 0xFF) {
            Log::info("unsupported bit fields");
            return false;
        }
        // The alpha mask lies at bytes 52 to 55 of the header, so a header of 52 bytes has none.
        // Without this exact mask the fourth byte is ignored.
        keepAlpha = headerSize >= 56 && bytes.u32(base + 52) == 0xFF000000u;
        if (headerSize == 40) offset += 12;
    } else if (compression != rgbCompression) {
        Log::info("compression %u is not decoded here", compression);
        return false;
    }
    // decodeRows divides 8 by the depth and the palette code shifts by it, so the depth has to be
    // settled before either runs.
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        Log::info("%u bits per pixel are not decoded here", bits);
        return false;
    }
    // Two valid edges can still fail here: 8192 x 8192 exceeds the limit on total pixels. The call
    // also creates the palette buffer filled below.
    if (!picture.allocate(int(width), int(height), bits <= 8 ? 8 : keepAlpha ? 32 : 24)) {
        Log::info("invalid size %lldx%lld", static_cast<long long>(width), static_cast<long long>(height));
        return false;
    }
    if (bits <= 8) {
        uint32_t most = 1u << bits;
        if (colours == 0) colours = most;
        // A 4-bit picture has at most 16 colours. The limit also keeps the copy below within the
        // 256 entries of the palette.
        if (colours > most) {
            Log::info("%u colours for %u bits", colours, bits);
            picture.clear();
            return false;
        }
        const uint8_t* entries = bytes.at(offset, uint64_t(colours) * paletteEntry);
        if (!entries) {
            Log::info("the palette is incomplete");
            picture.clear();
            return false;
        }
        // Source entries are three or four bytes wide, the target's are four: colour 5 of a core
        // bitmap moves from byte 15 to byte 20. The fourth target byte stays 0.
        for (uint32_t i = 0; i < colours; ++i)
            for (int c = 0; c < 3; ++c) picture.palette[4 * i + c] = entries[paletteEntry * i + c];
        offset += uint64_t(colours) * paletteEntry;
    }
    if (withFileHeader) {
        uint32_t dataOffset = bytes.u32(10);
        // The stored offset counts from the start of the file and replaces the computed one, so a
        // gap between palette and pixels does no harm.
        if (dataOffset != 0) offset = dataOffset;
    }
    if (!decodeRows(bytes, offset, int(bits), topDown, picture, keepAlpha)) {
        picture.clear();
        return false;
    }
    return true;
}

}  // namespace CImage
