// TIFF, little-endian ("II"), uncompressed and chunky: 8-bit grey (either photometric sense),
// 8-bit RGB and RGB with one extra (alpha) sample, in any number of strips. Values are read as
// the format defines them: in the entry itself when they fit into its four bytes, otherwise at the
// offset it holds. Any other layout is not decoded here and is left to the D3DX loader.
#include "render/Bitmap.h"

#include "base/Log.h"
#include "render/ImageBytes.h"

#include <cstring>
#include <vector>

namespace CImage {

namespace {

constexpr uint32_t maxListLength = 1u << 20;

struct Entry {
    uint32_t tag = 0, type = 0, count = 0;
    uint64_t field = 0;  // position of the entry's 4-byte value field
};

uint32_t elementSize(uint32_t type) {
    switch (type) {
    case 1:  // BYTE
    case 2:  // ASCII
        return 1;
    case 3:  // SHORT
        return 2;
    case 4:  // LONG
        return 4;
    default:
        return 0;
    }
}

// The values of an entry of an integer type; false for other types, over-long lists or values
// outside the file.
bool readTIFFValues(const ImageBytes& bytes, const Entry& entry, std::vector<uint32_t>& values) {
    values.clear();
    uint32_t size = elementSize(entry.type);
    if (size == 0 || entry.count == 0 || entry.count > maxListLength) return false;
    uint64_t total = uint64_t(size) * entry.count;
    uint64_t at = total <= 4 ? entry.field : bytes.u32(entry.field);
    if (!bytes.has(at, total)) return false;
    values.resize(entry.count);
    for (uint32_t i = 0; i < entry.count; ++i) {
        uint64_t p = at + uint64_t(i) * size;
        values[i] = size == 1 ? bytes.u8(p) : size == 2 ? bytes.u16(p) : bytes.u32(p);
    }
    return true;
}

uint32_t readTIFFValue(const ImageBytes& bytes, const Entry& entry) {
    std::vector<uint32_t> values;
    return readTIFFValues(bytes, entry, values) ? values[0] : 0;
}

}  // namespace

bool loadTIFF(FileInterface& file, Bitmap& picture) {
    Log::enter("CImage", "loadTIFF");
    picture.clear();
    ImageBytes bytes;
    if (!bytes.readAll(file) || !bytes.has(0, 8)) {
        Log::error("Unknown Format.");
        return false;
    }
    if (bytes.u8(0) == 'M' && bytes.u8(1) == 'M') {
        Log::error("4949.H (Motorola big-endian is currently not supported");
        return false;
    }
    if (bytes.u8(0) != 'I' || bytes.u8(1) != 'I' || bytes.u16(2) != 42) {
        Log::error("Unknown Format.");
        return false;
    }
    const uint64_t directory = bytes.u32(4);
    const uint32_t entryCount = bytes.u16(directory);
    if (!bytes.has(directory, 2 + uint64_t(entryCount) * 12)) {
        Log::error("the image directory lies outside the file");
        return false;
    }

    uint32_t width = 0, height = 0, compression = 1, photometric = 1, samples = 1, planar = 1;
    std::vector<uint32_t> bitsPerSample{1}, offsets, counts;
    bool listsOk = true;
    for (uint32_t i = 0; i < entryCount; ++i) {
        Entry entry;
        uint64_t at = directory + 2 + uint64_t(i) * 12;
        entry.tag = bytes.u16(at);
        entry.type = bytes.u16(at + 2);
        entry.count = bytes.u32(at + 4);
        entry.field = at + 8;
        switch (entry.tag) {
        case 256: width = readTIFFValue(bytes, entry); break;
        case 257: height = readTIFFValue(bytes, entry); break;
        case 258: listsOk &= readTIFFValues(bytes, entry, bitsPerSample); break;
        case 259: compression = readTIFFValue(bytes, entry); break;
        case 262: photometric = readTIFFValue(bytes, entry); break;
        case 273: listsOk &= readTIFFValues(bytes, entry, offsets); break;
        case 277: samples = readTIFFValue(bytes, entry); break;
        case 279: listsOk &= readTIFFValues(bytes, entry, counts); break;
        case 284: planar = readTIFFValue(bytes, entry); break;
        default: break;
        }
    }
    if (!listsOk || offsets.empty() || counts.size() < offsets.size()) {
        Log::error("damaged strip or sample lists");
        return false;
    }
    bool eightBits = !bitsPerSample.empty();
    for (uint32_t bits : bitsPerSample) eightBits &= bits == 8;
    const bool greyLayout = samples == 1 && (photometric == 0 || photometric == 1);
    const bool colourLayout = (samples == 3 || samples == 4) && photometric == 2;
    if (!eightBits || compression != 1 || (samples > 1 && planar != 1) || !(greyLayout || colourLayout)) {
        // Not a damaged file, only one the D3DX loader is left to read.
        Log::error("Format is not supportet");
        return true;
    }
    const int bits = int(8 * samples);
    if (width > uint32_t(maxPictureEdge) || height > uint32_t(maxPictureEdge) ||
        !picture.allocate(int(width), int(height), bits)) {
        Log::error("invalid size %ux%u", width, height);
        return false;
    }
    if (greyLayout) picture.setGreyPalette(photometric == 0);

    // Strips in list order fill the rows from the top.
    const size_t total = size_t(picture.rowBytes()) * size_t(picture.height);
    size_t filled = 0;
    for (size_t k = 0; k < offsets.size() && filled < total; ++k) {
        const uint8_t* strip = bytes.at(offsets[k], counts[k]);
        if (!strip) {
            picture.clear();
            Log::error("strip %u lies outside the file", unsigned(k));
            return false;
        }
        size_t n = counts[k] < total - filled ? size_t(counts[k]) : total - filled;
        std::memcpy(picture.pixels + filled, strip, n);
        filled += n;
    }
    if (filled < total) {
        picture.clear();
        Log::error("the strips hold too few pixels");
        return false;
    }
    if (!greyLayout) {
        const size_t depth = size_t(bits / 8);
        for (size_t i = 0; i + 2 < total; i += depth) {
            uint8_t red = picture.pixels[i];
            picture.pixels[i] = picture.pixels[i + 2];
            picture.pixels[i + 2] = red;
        }
    }
    picture.flipRows();
    Log::leave();
    return true;
}

}  // namespace CImage
