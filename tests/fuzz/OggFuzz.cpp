// Ogg Vorbis sound data: the bytes as an Ogg stream, opened through the decoder's callbacks over
// the program's file layer and decoded through.
#include "SoundCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::traceInput();
    fuzz::playThrough(data, size, Audio::SoundData::ogg);
    return 0;
}
