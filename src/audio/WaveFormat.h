// The PCM format of a sound and the description of a secondary buffer, as the output device
// takes them (the fields of WAVEFORMATEX and DSBUFFERDESC), with DirectSound's flag values.
#pragma once

#include <cstdint>

struct WaveFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
};

namespace BufferFlags {
const uint32_t primaryBuffer = 0x1;
const uint32_t ctrl3D = 0x10;
const uint32_t ctrlFrequency = 0x20;
const uint32_t ctrlVolume = 0x80;
const uint32_t ctrlPositionNotify = 0x100;
const uint32_t globalFocus = 0x8000;
const uint32_t getCurrentPosition2 = 0x10000;
const uint32_t mute3DAtMaxDistance = 0x20000;
const uint32_t locDefer = 0x40000;
}  // namespace BufferFlags

struct BufferDescription {
    uint32_t size = 36;
    uint32_t flags = 0;
    uint32_t bufferBytes = 0;
    const WaveFormat* format = nullptr;
    // The 3D algorithm: DS3DALG_NO_VIRTUALIZATION when set, else the default (GUID_NULL).
    bool noVirtualization = false;
};
