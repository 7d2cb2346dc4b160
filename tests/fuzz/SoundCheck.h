// What the sound targets do with a source: load it as sound data of the given kind, then read
// its PCM once through without looping (for WAV at most the data length; a damaged Ogg stream
// may decode to more samples than its last page claims) and a few buffers' worth with looping
// from the middle, as the streaming thread does.
#pragma once

#include "FuzzSupport.h"
#include "audio/Audio.h"
#include "audio/SoundData.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace fuzz {

inline void playThrough(const uint8_t* data, size_t size, int kind) {
    unsigned char* copy = new unsigned char[size ? size : 1];
    if (size) std::memcpy(copy, data, size);
    FileArray* file = new FileArray(copy, int(size), true);
    file->setDeleteOnClose(true);
    SoundDef definition{file, kind, String("fuzz")};
    Audio::SoundData sound(definition, 2, 0, 1);
    if (sound.getKind() == Audio::SoundData::failed) return;
    const int length = sound.getDataLength();
    if (length < 0) std::abort();
    // Decoded Ogg can be far longer than its file; reading stops after a few megabytes.
    const int limit = std::min(length, 1 << 22);
    std::vector<unsigned char> buffer(1 << 16);
    int total = 0;
    sound.seek(0);
    while (total < limit) {
        const int got = sound.readPCM(int(buffer.size()), buffer.data(), false);
        if (got < 0 || got > int(buffer.size())) std::abort();
        if (got == 0) break;
        total += got;
    }
    if (kind == Audio::SoundData::wav && total > length) std::abort();
    if (length == 0) return;
    sound.seek(sound.positionOfByte(length / 2));
    for (int i = 0; i < 4; ++i) {
        const int got = sound.readPCM(int(buffer.size()), buffer.data(), true);
        if (got < 0 || got > int(buffer.size())) std::abort();
    }
    sound.tell();
}

}  // namespace fuzz
