// CImage::Bitmap: opening files and resources, choosing the decoder by extension, and the
// picture's buffers.
#include "render/Bitmap.h"

#include "base/FileInterface.h"
#include "base/Log.h"
#include "base/Resource.h"
#include "render/ImageBytes.h"

#include <cstdint>
#include <cstring>

namespace CImage {

namespace {

// The numeric resource type of bitmaps (RT_BITMAP), made into a pointer as MAKEINTRESOURCE does.
const char* const bitmapResourceType = reinterpret_cast<const char*>(uintptr_t(2));

}  // namespace

// Reads from the file's current position to its end, so offsets in the buffer count from that
// position and not from the start of the file. A read may deliver less than asked, hence the loop.
// If the data stops early, the buffer is cut to what arrived and the result is false.
bool ImageBytes::readAll(FileInterface& file) {
    bytes.clear();
    int start = file.tell();
    int total = file.size();
    if (start < 0 || total < start) return false;
    int count = total - start;
    if (count > maxPictureFileBytes) return false;
    bytes.resize(size_t(count));
    int done = 0;
    while (done < count) {
        int n = file.read(bytes.data() + done, count - done);
        if (n <= 0) break;
        done += n;
    }
    bytes.resize(size_t(done));
    return done == count;
}

Bitmap::Bitmap(const String& path) {
    Log::enter("CImage::Bitmap", "Bitmap");
    if (path.isEmpty()) {
        Log::leave();
        return;
    }
    FileInterface* file = FileInterface::open(path, false, true, true);
    if (!file->isOpen()) {
        file->close();
        Log::error("File does not exist.");
        return;
    }
    // The result is not needed: after a failure the picture is empty, which the caller sees
    // through isDecoded().
    load(*file, *this, extensionOf(path));
    file->close();
    Log::leave();
}

Bitmap::Bitmap(uint32_t resourceId, const String& type) {
    Log::enter("CImage::Bitmap", "Bitmap");
    if (resourceId == 0) {
        Log::leave();
        return;
    }
    const char* resourceType = nullptr;
    String extension(type);
    // The comparison is case-sensitive. A bitmap resource has no file header, so the extension is
    // changed to the one that makes load call loadBMP without it; "pcx" keeps its own name as the
    // decoder is the same for files and resources.
    if (std::strcmp(type.c_str(), "bmp") == 0) {
        resourceType = bitmapResourceType;
        extension = "res_bmp";
    } else if (std::strcmp(type.c_str(), "pcx") == 0) {
        resourceType = Resource::rcData;
    }
    Resource resource(int(resourceId), resourceType);
    if (!resource.isOpen()) {
        Log::error("File does not exist.");
        return;
    }
    load(resource, *this, extension);
    Log::leave();
}

Bitmap::~Bitmap() { clear(); }

// Resetting the pointers makes repeated calls harmless, which is needed because load, allocate,
// the decoders and the destructor all call this.
void Bitmap::clear() {
    delete[] pixels;
    delete[] palette;
    pixels = nullptr;
    palette = nullptr;
    width = height = 0;
    bitsPerPixel = 0;
}

// Clearing comes first, so a refused size also leaves the picture empty rather than with its old
// content.
bool Bitmap::allocate(int w, int h, int bits) {
    clear();
    if (w < 1 || h < 1 || w > maxPictureEdge || h > maxPictureEdge) return false;
    // The product is formed in 64 bits. 8192 x 4096 is exactly the limit and passes; one more row
    // is refused.
    if (int64_t(w) * h > maxPicturePixels) return false;
    if (bits != 8 && bits != 24 && bits != 32) return false;
    // The trailing parentheses zero the memory. Decoders rely on it: palette entries that a file
    // does not supply stay black.
    pixels = new uint8_t[size_t(w) * size_t(h) * size_t(bits / 8)]();
    if (bits == 8) palette = new uint8_t[1024]();
    width = w;
    height = h;
    bitsPerPixel = uint8_t(bits);
    return true;
}

// Creates the palette if there is none, and otherwise overwrites all 256 entries. Inverted, entry
// 10 becomes 245 in all three colours.
void Bitmap::setGreyPalette(bool inverted) {
    if (!palette) palette = new uint8_t[1024]();
    for (int i = 0; i < 256; ++i) {
        uint8_t v = uint8_t(inverted ? 255 - i : i);
        palette[4 * i] = palette[4 * i + 1] = palette[4 * i + 2] = v;
        palette[4 * i + 3] = 0;
    }
}

void Bitmap::flipRows() {
    if (!pixels) return;
    size_t row = size_t(rowBytes());
    // The two indices meet in the middle: with 5 rows, 0 swaps with 4 and 1 with 3, while row 2
    // stays where it is.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = pixels + row * size_t(top);
        uint8_t* b = pixels + row * size_t(bottom);
        for (size_t i = 0; i < row; ++i) {
            uint8_t t = a[i];
            a[i] = b[i];
            b[i] = t;
        }
    }
}

// Lower-casing is needed because formatOf compares the names exactly.
String Bitmap::extensionOf(const String& path) {
    String extension(path.getExtension());
    extension.toLower();
    return extension;
}

// A JPEG name gets a format number although load has no decoder for it; there it ends in the
// default branch like an unknown name.
int Bitmap::formatOf(const String& extension) {
    static const struct {
        const char* name;
        int format;
    } formats[] = {{"bmp", bmp},   {"dib", bmp},   {"res_bmp", resourceBmp}, {"res_dib", resourceBmp},
                   {"pcx", pcx},   {"tga", tga},   {"tiff", tiff},           {"tif", tiff},
                   {"jpg", jpeg},  {"jpeg", jpeg}};
    for (const auto& entry : formats)
        if (std::strcmp(extension.c_str(), entry.name) == 0) return entry.format;
    return unknown;
}

// Picks the decoder by extension alone, never by content. The picture is emptied first, so an
// unsupported format does not leave an earlier picture in place.
bool Bitmap::load(FileInterface& file, Bitmap& picture, const String& extension) {
    Log::enter("CImage::Bitmap", "load");
    picture.clear();
    // Serves as both failure flag and message: it stays null as long as the decoder succeeds.
    const char* damaged = nullptr;
    switch (formatOf(extension)) {
    case bmp:
        if (!loadBMP(file, picture, true)) damaged = "The .bmp File is damaged.";
        break;
    case resourceBmp:
        if (!loadBMP(file, picture, false)) damaged = "The Bitmap Resource-File is damaged.";
        break;
    case pcx:
        if (!loadPCX(file, picture)) damaged = "The .pcx File is damaged.";
        break;
    case tga:
        if (!loadTGA(file, picture)) damaged = "The .tga File is damaged.";
        break;
    case tiff:
        if (!loadTIFF(file, picture)) damaged = "The .tiff File is damaged.";
        break;
    default:
        Log::error("Fileformat %s not supportet", extension.c_str());
        return false;
    }
    if (damaged) {
        // Guarantees an empty picture after a failure, whatever state the decoder left behind.
        picture.clear();
        Log::error("%s", damaged);
        return false;
    }
    Log::leave();
    return true;
}

}  // namespace CImage
