// Test helper: writes small picture files byte by byte (BMP, PCX, TGA, TIFF, JPEG headers) so the
// decoder tests can build every variant and damage them on purpose.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ImageWriter {

inline void put8(std::string& s, uint32_t v) { s += char(v & 0xFF); }
inline void put16(std::string& s, uint32_t v) { put8(s, v); put8(s, v >> 8); }
inline void put32(std::string& s, uint32_t v) { put16(s, v); put16(s, v >> 16); }
inline void put16be(std::string& s, uint32_t v) { put8(s, v >> 8); put8(s, v); }
inline void put32be(std::string& s, uint32_t v) { put16be(s, v >> 16); put16be(s, v); }

// rows: the file's rows in file order, unpadded; padding to 4 bytes is added here.
inline std::string bmp(int width, int height, int bits, const std::vector<std::string>& rows,
                       const std::vector<uint32_t>& palette = {}, int headerSize = 40, bool fileHeader = true,
                       uint32_t colours = 0) {
    std::string info;
    put32(info, uint32_t(headerSize));
    put32(info, uint32_t(width));
    put32(info, uint32_t(height));
    put16(info, 1);
    put16(info, uint32_t(bits));
    put32(info, 0);  // compression
    put32(info, 0);
    put32(info, 2835);
    put32(info, 2835);
    put32(info, colours);
    put32(info, 0);
    while (int(info.size()) < headerSize) put8(info, 0);
    for (uint32_t entry : palette) put32(info, entry);
    std::string data;
    for (const std::string& row : rows) {
        data += row;
        while (data.size() % 4) put8(data, 0);
    }
    std::string out;
    if (fileHeader) {
        out = "BM";
        put32(out, uint32_t(14 + info.size() + data.size()));
        put32(out, 0);
        put32(out, uint32_t(14 + info.size()));
    }
    return out + info + data;
}

inline std::string pcxHeader(int width, int height, int planes, int lineBytes, int version = 5) {
    std::string h;
    put8(h, 10);
    put8(h, uint32_t(version));
    put8(h, 1);
    put8(h, 8);
    put16(h, 0);
    put16(h, 0);
    put16(h, uint32_t(width - 1));
    put16(h, uint32_t(height - 1));
    while (h.size() < 65) put8(h, 0);
    put8(h, uint32_t(planes));
    put16(h, uint32_t(lineBytes));
    while (h.size() < 128) put8(h, 0);
    return h;
}

inline std::string tga(int type, int width, int height, int depth, const std::string& data, int descriptor = 0,
                       const std::string& id = "", int mapLength = 0) {
    std::string h;
    put8(h, uint32_t(id.size()));
    put8(h, mapLength ? 1 : 0);
    put8(h, uint32_t(type));
    put16(h, 0);
    put16(h, uint32_t(mapLength));
    put8(h, mapLength ? 24 : 0);
    put16(h, 0);
    put16(h, 0);
    put16(h, uint32_t(width));
    put16(h, uint32_t(height));
    put8(h, uint32_t(depth));
    put8(h, uint32_t(descriptor));
    return h + id + std::string(size_t(mapLength) * 3, '\x77') + data;
}

// A chunky uncompressed TIFF; data holds the rows top-down as the file stores them, split into
// strips of stripRows rows. bigEndian writes an "MM" file with the same content.
inline std::string tiff(int width, int height, int samples, const std::string& data, int stripRows,
                        bool bigEndian = false, int photometric = -1, int compression = 1) {
    auto p16 = [&](std::string& s, uint32_t v) { bigEndian ? put16be(s, v) : put16(s, v); };
    auto p32 = [&](std::string& s, uint32_t v) { bigEndian ? put32be(s, v) : put32(s, v); };
    if (photometric < 0) photometric = samples == 1 ? 1 : 2;
    const size_t row = size_t(width) * size_t(samples);
    std::vector<uint32_t> offsets, counts;
    std::string body;
    // Header (8), then the pixel strips, then the lists, then the directory.
    for (int y = 0; y < height; y += stripRows) {
        int rows = height - y < stripRows ? height - y : stripRows;
        offsets.push_back(uint32_t(8 + body.size()));
        counts.push_back(uint32_t(row * size_t(rows)));
        body += data.substr(row * size_t(y), row * size_t(rows));
    }
    struct Tag {
        uint32_t tag, type, count, value;
    };
    std::vector<Tag> tags;
    std::string lists;
    auto listAt = [&](const std::vector<uint32_t>& values, uint32_t type) -> uint32_t {
        uint32_t at = uint32_t(8 + body.size() + lists.size());
        for (uint32_t v : values) type == 3 ? p16(lists, v) : p32(lists, v);
        return at;
    };
    uint32_t bitsValue = 8;
    if (samples > 2) bitsValue = listAt(std::vector<uint32_t>(size_t(samples), 8), 3);
    uint32_t offsetsValue = offsets.size() == 1 ? offsets[0] : listAt(offsets, 4);
    uint32_t countsValue = counts.size() == 1 ? counts[0] : listAt(counts, 4);
    tags.push_back({256, 3, 1, uint32_t(width)});
    tags.push_back({257, 3, 1, uint32_t(height)});
    tags.push_back({258, 3, uint32_t(samples), bitsValue});
    tags.push_back({259, 3, 1, uint32_t(compression)});
    tags.push_back({262, 3, 1, uint32_t(photometric)});
    tags.push_back({273, 4, uint32_t(offsets.size()), offsetsValue});
    tags.push_back({277, 3, 1, uint32_t(samples)});
    tags.push_back({278, 3, 1, uint32_t(stripRows)});
    tags.push_back({279, 4, uint32_t(counts.size()), countsValue});
    if (samples == 4) tags.push_back({338, 3, 1, 2});
    std::string out = bigEndian ? "MM" : "II";
    p16(out, 42);
    p32(out, uint32_t(8 + body.size() + lists.size()));
    out += body + lists;
    p16(out, uint32_t(tags.size()));
    for (const Tag& t : tags) {
        p16(out, t.tag);
        p16(out, t.type);
        p32(out, t.count);
        // A SHORT held in the value field sits in its first two bytes.
        if (t.type == 3 && t.count * 2 <= 4) {
            p16(out, t.value);
            p16(out, 0);
        } else {
            p32(out, t.value);
        }
    }
    p32(out, 0);
    return out;
}

// A JPEG up to its frame header: SOI, the application segment app (0xE0 JFIF or 0xE1 Exif) with
// padding bytes of payload, then the frame header frame (0xC0 baseline, 0xC2 progressive).
inline std::string jpeg(int app, int padding, int frame, int width, int height) {
    std::string s = "\xFF\xD8";
    put8(s, 0xFF);
    put8(s, uint32_t(app));
    std::string payload = app == 0xE0 ? std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14) : std::string("Exif\0\0", 6);
    payload += std::string(size_t(padding), '\x11');
    put16be(s, uint32_t(payload.size() + 2));
    s += payload;
    s += "\xFF\xDB";  // a quantisation table segment
    put16be(s, 67);
    s += std::string(65, '\x01');
    put8(s, 0xFF);
    put8(s, uint32_t(frame));
    put16be(s, 17);
    put8(s, 8);
    put16be(s, uint32_t(height));
    put16be(s, uint32_t(width));
    put8(s, 3);
    s += std::string(9, '\x01');
    s += "\xFF\xDA";
    put16be(s, 12);
    s += std::string(10, '\0');
    s += "\xFF\xD9";
    return s;
}

}  // namespace ImageWriter
