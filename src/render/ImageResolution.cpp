// CImage::Bitmap::getResolution: the size of a picture file from its header alone. JPEG files
// are walked marker by marker up to the first frame header of any kind (baseline, extended,
// progressive, lossless), whatever application segments (JFIF, Exif) come first.
#include "render/Bitmap.h"

#include "base/FileInterface.h"
#include "base/Log.h"

#include <cstdint>

namespace CImage {

namespace {

uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | uint32_t(p[1]); }
int32_t le32(const uint8_t* p) { return int32_t(le16(p) | le16(p + 2) << 16); }

bool readExactly(FileInterface& file, uint8_t* buffer, int count) {
    return file.read(buffer, count) == count;
}

bool isFrameMarker(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The size from the first frame header; false when there is none before the scan data.
bool jpegSize(FileInterface& file, int& width, int& height) {
    uint8_t start[2];
    if (!readExactly(file, start, 2) || start[0] != 0xFF || start[1] != 0xD8) return false;
    const int end = file.size();
    // Every segment moves forward by at least two bytes, so the walk ends.
    for (int segments = 0; segments < 65536; ++segments) {
        uint8_t marker[2];
        if (!readExactly(file, marker, 2) || marker[0] != 0xFF) return false;
        while (marker[1] == 0xFF)
            if (!readExactly(file, marker + 1, 1)) return false;
        const uint8_t code = marker[1];
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD8)) continue;  // no length field
        if (code == 0xD9 || code == 0xDA) return false;                 // end of image, scan data
        uint8_t length[2];
        if (!readExactly(file, length, 2) || be16(length) < 2) return false;
        if (isFrameMarker(code)) {
            uint8_t frame[5];
            if (be16(length) < 7 || !readExactly(file, frame, 5)) return false;
            height = int(be16(frame + 1));
            width = int(be16(frame + 3));
            return true;
        }
        int next = file.tell() + int(be16(length)) - 2;
        if (next > end || file.seek(next, 0) != next) return false;
    }
    return false;
}

}  // namespace

void Bitmap::getResolution(const String& path, int& width, int& height) {
    Log::enter("CImage::Bitmap", "getResolution");
    width = height = 0;
    FileInterface* file = FileInterface::open(path, false, true, true);
    if (!file->isOpen()) {
        file->close();
        Log::error("File does not exist.");
        return;
    }
    const String extension = extensionOf(path);
    uint8_t header[128];
    bool found = false;
    switch (formatOf(extension)) {
    case bmp:
        found = file->seek(14, 0) == 14;
        if (!found) break;
        [[fallthrough]];
    case resourceBmp:
        found = readExactly(*file, header, 16);
        if (found && le32(header) == 12) {
            width = int(le16(header + 4));
            height = int(int16_t(le16(header + 6)));
        } else if (found && le32(header) >= 40) {
            width = le32(header + 4);
            height = le32(header + 8);
        }
        // Top-down bitmaps store a negative height.
        if (height < 0 && height > -maxPictureEdge - 1) height = -height;
        break;
    case pcx:
        found = readExactly(*file, header, 128) && header[0] == 10;
        if (found) {
            width = int(int16_t(le16(header + 8))) - int(int16_t(le16(header + 4))) + 1;
            height = int(int16_t(le16(header + 10))) - int(int16_t(le16(header + 6))) + 1;
        }
        break;
    case tga:
        found = readExactly(*file, header, 18);
        if (found) {
            width = int(le16(header + 12));
            height = int(le16(header + 14));
        }
        break;
    case jpeg:
        found = jpegSize(*file, width, height);
        break;
    default:
        file->close();
        Log::error("Fileformat %s not supportet", extension.c_str());
        return;
    }
    file->close();
    // A size with a side of 0 or less cannot be shown; it counts as not found.
    if (!found || width <= 0 || height <= 0) width = height = 0;
    Log::info("%ix%i", width, height);
    Log::leave();
}

}  // namespace CImage
