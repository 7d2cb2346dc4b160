// Natively there is no sound output: the audio system starts as on a machine without a sound
// card (tests put a fake device in place).
#include "audio/Audio.h"

namespace {
Audio::Device* openNothing(int, void*, bool, int, int, const char** failedCall) {
    *failedCall = "DirectSoundCreate8()";
    return nullptr;
}
}  // namespace

Audio::DeviceOpener Audio::platformOpener() { return &openNothing; }
