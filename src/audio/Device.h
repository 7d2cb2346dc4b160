// The seam between the sound logic and the output: the opener that makes the device, a device
// that makes and duplicates secondary buffers and holds the 3D listener, buffers with the few
// operations the sound objects use, and 3D buffer controls. DirectSound implements it on
// Windows; tests install an opener of a fake device.
// Flags and status bits carry DirectSound's values.
#pragma once

#include "audio/Audio.h"
#include "audio/WaveFormat.h"
#include "base/vec3d.h"

#include <cstdint>

class Audio::Buffer3D {
public:
    virtual void release() = 0;
    virtual void setPosition(const vec3d& position) = 0;
    virtual void setMinDistance(float distance) = 0;
    virtual void setMaxDistance(float distance) = 0;

protected:
    virtual ~Buffer3D() = default;
};

class Audio::Buffer {
public:
    static constexpr uint32_t statusPlaying = 0x1;
    static constexpr uint32_t statusBufferLost = 0x2;
    static constexpr uint32_t statusLooping = 0x4;
    // The notification offset that fires when the buffer stops.
    static constexpr uint32_t offsetStop = 0xFFFFFFFFu;

    enum RestoreResult { restored = 0, stillLost = 1, restoreFailed = 2 };

    virtual void release() = 0;
    virtual bool getStatus(uint32_t& status) = 0;
    virtual RestoreResult restore() = 0;
    // Locks bytes from offset; the region may wrap into a second part (null when it does not).
    virtual bool lock(uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes,
                      void** second, uint32_t* secondBytes) = 0;
    virtual void unlock(void* first, uint32_t firstBytes, void* second, uint32_t secondBytes) = 0;
    // Signals event whenever the play cursor passes one of the offsets (or the buffer stops).
    virtual bool setNotifications(const uint32_t* offsets, int count, SoundEvent& event) = 0;
    virtual void play(bool looping) = 0;
    virtual void stop() = 0;
    virtual uint32_t getCurrentPosition() = 0;
    virtual void setCurrentPosition(uint32_t position) = 0;
    // Hundredths of a decibel: 0 full volume, -10000 silent.
    virtual void setVolume(int32_t attenuation) = 0;
    virtual bool setFrequency(uint32_t samplesPerSecond) = 0;
    // The 3D controls of this buffer, a new reference; null for a buffer without them.
    virtual Buffer3D* get3D() = 0;

protected:
    virtual ~Buffer() = default;
};

class Audio::Device {
public:
    virtual ~Device() = default;
    // A new secondary buffer; null when the device refuses it (the failure is traced).
    virtual Buffer* createBuffer(const BufferDescription& description) = 0;
    // A buffer sharing master's audio memory; null on failure.
    virtual Buffer* duplicate(Buffer* master) = 0;
    virtual bool hasListener() const = 0;
    virtual void setListener(const vec3d& position, const vec3d& front, const vec3d& up) = 0;
};

class Audio::DeviceOpener {
public:
    virtual ~DeviceOpener() = default;

    // The opener in use: the one installed by use(), else the platform's.
    static DeviceOpener& current();
    // Installs an opener (tests); null goes back to the platform's.
    static void use(DeviceOpener* opener);
    static DeviceOpener& platform();

    // Opens the output device; on failure returns null and names the call that failed.
    virtual Device* open(int bits, void* window, bool use3D, int level, int rate, const char** failedCall) = 0;
};
