// Picture sizes from headers alone: the JPEG marker walk above all, and the header readers of
// the other formats, each over the bytes written as a file of that extension.
#include "FuzzSupport.h"
#include "render/Bitmap.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::traceInput();
    for (const char* extension : {"jpg", "bmp", "res_bmp", "pcx", "tga", "tif"}) {
        const std::string path = fuzz::writeScratch(std::string("picture.") + extension, data, size);
        int width = -1, height = -1;
        CImage::Bitmap::getResolution(String(path.c_str()), width, height);
        // A size is both edges or none, never a negative edge.
        if (width < 0 || height < 0 || (width == 0) != (height == 0)) std::abort();
    }
    return 0;
}
