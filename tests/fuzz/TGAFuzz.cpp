// TGA decoder: the bytes as a .tga file.
#include "FuzzSupport.h"
#include "PictureCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::traceInput();
    fuzz::decodeAs(data, size, "tga");
    return 0;
}
