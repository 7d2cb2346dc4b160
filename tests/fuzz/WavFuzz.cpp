// WAV sound data: the bytes as a RIFF file, its header read and its samples played through.
#include "SoundCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::traceInput();
    fuzz::playThrough(data, size, Audio::SoundData::wav);
    return 0;
}
