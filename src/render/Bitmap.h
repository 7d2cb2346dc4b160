// The engine's own image reader: BMP (with or without file header), PCX, TGA and uncompressed
// TIFF from a file or a program resource, decoded into one simple picture (bottom-up rows, 8-bit
// palette indices or 24/32-bit blue-green-red(-alpha) pixels). Pictures come from outside (the
// wallpaper, textures unpacked from theme files), so every decoder checks each size, offset and
// count against the bytes present; a picture that cannot be decoded is left empty (pixels null)
// and the texture loader falls back to D3DX or the default texture.
#pragma once

#include "base/String.h"

#include <cstdint>

class FileInterface;

namespace CImage {

// Bounds every decoder applies before it allocates.
constexpr int maxPictureEdge = 16384;
constexpr int64_t maxPicturePixels = int64_t(1) << 25;
// Files larger than this are not read into memory.
constexpr int maxPictureFileBytes = 160 * 1024 * 1024;

class Bitmap {
public:
    enum Format { unknown = 0, bmp = 1, resourceBmp = 2, pcx = 3, tga = 4, tiff = 5, jpeg = 6 };

    Bitmap() = default;
    explicit Bitmap(const String& path);
    // type "bmp": an RT_BITMAP resource; "pcx": an RCDATA resource holding a PCX file; any other
    // type string names the decoder for a resource of type 0.
    Bitmap(uint32_t resourceId, const String& type);
    ~Bitmap();

    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    // Format number of a lower-cased extension ("bmp", "res_bmp", "pcx", ...).
    static int formatOf(const String& extension);
    // The extension of a path (after the last '.'), lower-cased.
    static String extensionOf(const String& path);
    static bool load(FileInterface& file, Bitmap& picture, const String& extension);
    // Width and height from a picture file's header (JPEG included); (0, 0) when not readable.
    static void getResolution(const String& path, int& width, int& height);

    // Frees the buffers, then allocates zeroed pixels for width x height at bitsPerPixel and,
    // for 8 bits, a zeroed 256-entry palette. False (nothing allocated) for sizes outside the
    // bounds above or a depth other than 8, 24 or 32.
    bool allocate(int width, int height, int bitsPerPixel);
    void clear();
    bool isDecoded() const { return pixels != nullptr; }
    int rowBytes() const { return width * (bitsPerPixel / 8); }
    // Palette entry i = (v, v, v) with v = i, or 255 - i when inverted.
    void setGreyPalette(bool inverted = false);
    // Reverses the order of the rows (top-down data to the bottom-up layout).
    void flipRows();

    int32_t width = 0;
    int32_t height = 0;
    uint8_t* pixels = nullptr;
    uint8_t* palette = nullptr;  // 256 entries of blue, green, red, unused
    uint8_t bitsPerPixel = 0;
};

// The decoders; each fills picture or leaves it empty and returns false for a damaged file.
bool loadBMP(FileInterface& file, Bitmap& picture, bool withFileHeader);
bool loadPCX(FileInterface& file, Bitmap& picture);
bool loadTGA(FileInterface& file, Bitmap& picture);
bool loadTIFF(FileInterface& file, Bitmap& picture);

}  // namespace CImage
