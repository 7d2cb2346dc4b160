// A view of one locked level of an A8R8G8B8 texture (or of plain memory): its first row, the
// distance between rows in bytes (the lock's pitch) and its size. The texel operations work on
// views so that they run the same on a Direct3D level and on a test's buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TexelView {
    uint8_t* bits = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;

    uint32_t* row(int y) const { return reinterpret_cast<uint32_t*>(bits + intptr_t(pitch) * y); }
    uint32_t& at(int x, int y) const { return row(y)[x]; }
    bool isValid() const { return bits && width > 0 && height > 0 && pitch >= 4 * width; }
};

// A tightly packed image in memory with its view.
struct TexelImage {
    std::vector<uint32_t> texels;
    int width = 0;
    int height = 0;

    TexelImage() = default;
    TexelImage(int w, int h, uint32_t value = 0) : texels(size_t(w) * size_t(h), value), width(w), height(h) {}
    TexelView view() {
        return TexelView{reinterpret_cast<uint8_t*>(texels.data()), 4 * width, width, height};
    }
};
