// A whole picture file in memory with bounds-checked little- and big-endian reads, so that the
// decoders can follow offsets from the file without ever reading past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class FileInterface;

namespace CImage {

class ImageBytes {
public:
    // Reads from the file's current position to its end; false when the file is larger than the
    // decoders accept or the read falls short.
    bool readAll(FileInterface& file);
    void assign(const uint8_t* data, size_t count) { bytes.assign(data, data + count); }

    size_t size() const { return bytes.size(); }
    bool has(uint64_t offset, uint64_t count) const {
        return offset <= bytes.size() && count <= bytes.size() - offset;
    }
    // Pointer to count bytes at offset, or null when they are not all there.
    const uint8_t* at(uint64_t offset, uint64_t count) const {
        return has(offset, count) ? bytes.data() + offset : nullptr;
    }
    // Each read gives 0 past the end; callers check has() for the fields they depend on.
    uint32_t u8(uint64_t offset) const { return has(offset, 1) ? bytes[offset] : 0; }
    uint32_t u16(uint64_t offset, bool bigEndian = false) const {
        if (!has(offset, 2)) return 0;
        const uint8_t* p = bytes.data() + offset;
        return bigEndian ? (uint32_t(p[0]) << 8 | p[1]) : (uint32_t(p[1]) << 8 | p[0]);
    }
    uint32_t u32(uint64_t offset, bool bigEndian = false) const {
        if (!has(offset, 4)) return 0;
        const uint8_t* p = bytes.data() + offset;
        return bigEndian ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
                         : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
    }
    int32_t s16(uint64_t offset) const { return int16_t(uint16_t(u16(offset))); }
    int32_t s32(uint64_t offset) const { return int32_t(u32(offset)); }

private:
    std::vector<uint8_t> bytes;
};

}  // namespace CImage
