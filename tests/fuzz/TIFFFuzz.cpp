// TIFF decoder: the bytes as a .tiff file.
#include "FuzzSupport.h"
#include "PictureCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::traceInput();
    fuzz::decodeAs(data, size, "tiff");
    return 0;
}
