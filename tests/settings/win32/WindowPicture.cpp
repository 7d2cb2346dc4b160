// Screen capture through BitBlt into a DIB section, and a minimal PNG file: IHDR, one IDAT of
// stored deflate blocks with filter 0 rows, IEND.
#include "WindowPicture.h"

#include <cstdio>

namespace {

// Table-driven CRC-32 as PNG uses it. The inversions on entry and exit cancel out between calls,
// so passing an earlier result as crc continues that checksum over more data.
uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    static uint32_t table[256];
    // Entry 1 is nonzero once the table is filled, so it doubles as the "already built" flag;
    // entry 0 could not, as it is 0 either way.
    if (!table[1])
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Most significant byte first, the order PNG wants for lengths, sizes and CRCs and zlib for its
// closing checksum.
void put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

// The length field counts the data alone, while the CRC covers type and data but not the length,
// so start is taken after the length is written.
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc32(out.data() + start, out.size() - start));
}

}  // namespace

WindowPicture WindowPicture::capture(HWND window) {
    WindowPicture picture;
    // The client area only: without a window manager Wine leaves the frame and caption black.
    RECT r;
    if (!GetClientRect(window, &r)) return picture;
    // BitBlt below reads from the screen's DC, so the client rectangle has to be in screen
    // coordinates.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    picture.width = r.right - r.left;
    picture.height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, picture.width, picture.height, screen, r.left, r.top, SRCCOPY);
    // GDI may batch drawing calls; the flush makes sure the blit has reached the bitmap before its
    // memory is read directly.
    GdiFlush();
    // DIB rows are padded to a multiple of four bytes: a width of 5 has 15 bytes of pixels and a
    // stride of 16. The rgb rows are packed without padding.
    const int stride = (picture.width * 3 + 3) & ~3;
    picture.rgb.resize(size_t(picture.width) * picture.height * 3);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* bgr = static_cast<const uint8_t*>(bits) + y * stride + x * 3;
            uint8_t* out = &picture.rgb[(size_t(y) * picture.width + x) * 3];
            // A 24-bit DIB stores blue first, rgb stores red first.
            out[0] = bgr[2];
            out[1] = bgr[1];
            out[2] = bgr[0];
        }
    // A bitmap must not be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return picture;
}

COLORREF WindowPicture::at(int x, int y) const {
    // An empty picture has width and height 0, so every position in it ends here too.
    if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
    const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
    return RGB(p[0], p[1], p[2]);
}

bool WindowPicture::savePng(const std::string& path) const {
    if (width <= 0 || height <= 0) return false;
    std::vector<uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        // Each row starts with its filter type, 0 for unfiltered bytes.
        raw.push_back(0);
        raw.insert(raw.end(), rgb.begin() + size_t(y) * width * 3, rgb.begin() + size_t(y + 1) * width * 3);
    }
    std::vector<uint8_t> zlib = {0x78, 0x01};
    // A stored block has a 16-bit length, so the data is cut at 65535 bytes: 70000 bytes become
    // blocks of 65535 and 4465, and only the second carries the final flag.
    for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
        zlib.push_back(at + n >= raw.size() ? 1 : 0);
        // The length and then its one's complement, both low byte first, unlike the big-endian PNG
        // fields.
        zlib.push_back(uint8_t(n));
        zlib.push_back(uint8_t(n >> 8));
        zlib.push_back(uint8_t(~n));
        zlib.push_back(uint8_t(~n >> 8));
        zlib.insert(zlib.end(), raw.begin() + at, raw.begin() + at + n);
        if (at + n >= raw.size()) break;
    }
    // Adler-32 over the uncompressed rows, filter bytes included but block headers not.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(zlib, (b << 16) | a);
    std::vector<uint8_t> header;
    put32(header, uint32_t(width));
    put32(header, uint32_t(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    chunk(file, "IHDR", header);
    chunk(file, "IDAT", zlib);
    chunk(file, "IEND", {});
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // fclose comes first so that the file is closed even after a short write; an error while
    // flushing also makes the result false.
    return std::fclose(out) == 0 && written;
}
