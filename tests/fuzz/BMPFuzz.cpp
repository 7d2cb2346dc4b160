// BMP decoder: the bytes as a .bmp file (with its file header) and, past those 14 bytes, as the
// bitmap of a program resource (which starts at the info header).
#include "FuzzSupport.h"
#include "PictureCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::traceInput();
    fuzz::decodeAs(data, size, "bmp");
    if (size > 14) fuzz::decodeAs(data + 14, size - 14, "res_bmp");
    return 0;
}
