// The process-wide sound output: the device (with its primary buffer and 3D listener), the
// registries of loaded sound data and of sound objects, the once-per-frame update that moves the
// listener and trims the buffer pools, and the switch that turns sound off and on. Without a
// device (no sound card) every sound operation does nothing and the program runs silently.
#pragma once

#include "base/List.h"
#include "base/String.h"
#include "base/vec3d.h"

#include <cstdint>

class FileInterface;

class Audio {
public:
    class SoundData;
    class SoundInterface;
    class Sound2D;
    class Sound3D;
    class ContactSounds;
    class Device;
    class DeviceOpener;
    class Buffer;
    class Buffer3D;
    class SoundEvent;

    using Clock = uint32_t (*)();

    static Audio& get();

    bool has3DListener() const;
    // bits per sample, owner window, 3D listener wanted, cooperative level, sample rate.
    void init(int bits, void* window, int use3D, int level, int rate);
    void setEnabled(bool flag);
    // Every playing sound stops; owned sounds remember their cursor for a later resume,
    // one-shot sounds go back to their pools.
    void pauseAll();
    // Once per frame: the listener pose (position, view direction, up vector), each sound
    // object's update, and the pool trimming once per shrink interval.
    void update(const vec3d& position, const vec3d& front, const vec3d& up);
    void free();

    bool isEnabled() const { return enabled != 0; }
    Device* getDevice() const { return device; }
    List<SoundData*>& getSoundDataList() { return soundData; }
    List<SoundInterface*>& getSoundList() { return sounds; }

    // The millisecond clock of the pool trimming; null goes back to timeGetTime.
    static void useClock(Clock clock);

    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

private:
    Audio();
    ~Audio();
    void releaseEverything();

    int32_t enabled = 0;
    Device* device = nullptr;
    uint32_t shrinkInterval = 1000;
    uint32_t lastShrink = 0;
    List<SoundData*> soundData;
    List<SoundInterface*> sounds;
};

// One sound source: a readable file object (the sound data takes it over and closes it), the
// kind of its content (1 WAV, 2 Ogg Vorbis) and the name under which its sound data is cached.
struct SoundDef {
    FileInterface* source;
    int kind;
    String name;

    // A definition over an RCDATA resource of the program that deletes itself when closed.
    static SoundDef fromResource(int id, int kind, const char* name);
};
