// Natively there is no sound output: the audio system starts as on a machine without a sound
// card (tests install an opener of a fake device).
#include "audio/Device.h"

namespace {
class NoDevice : public Audio::DeviceOpener {
public:
    Audio::Device* open(int, void*, bool, int, int, const char** failedCall) override {
        *failedCall = "DirectSoundCreate8()";
        return nullptr;
    }
};
}  // namespace

Audio::DeviceOpener& Audio::DeviceOpener::platform() {
    static NoDevice none;
    return none;
}
