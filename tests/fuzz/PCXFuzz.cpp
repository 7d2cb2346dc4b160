// PCX decoder: the bytes as a .pcx file.
#include "FuzzSupport.h"
#include "PictureCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::traceInput();
    fuzz::decodeAs(data, size, "pcx");
    return 0;
}
