// The output on DirectSound 8: the device with its primary buffer (set to the program's format)
// and 3D listener, secondary buffers with position notifications, duplicates and 3D controls.
// Every failure is traced with its result code; the callers fall back to silence.
#include "audio/Device.h"
#include "audio/SoundEvent.h"
#include "base/Log.h"

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

// Wraps DirectSound's COM interfaces in the program's own audio types. Control enters through the
// opener, which creates the device, the primary buffer and, if wanted, the listener, and hands all
// three to one device object. That object creates or duplicates secondary buffers, and a buffer
// hands out its 3D controls on request. Each wrapper owns the references it is given and drops
// them in release() or its destructor. The asserts let flags cross to DirectSound without
// translation.
static_assert(BufferFlags::ctrl3D == DSBCAPS_CTRL3D && BufferFlags::ctrlFrequency == DSBCAPS_CTRLFREQUENCY &&
                  BufferFlags::ctrlVolume == DSBCAPS_CTRLVOLUME &&
                  BufferFlags::ctrlPositionNotify == DSBCAPS_CTRLPOSITIONNOTIFY &&
                  BufferFlags::globalFocus == DSBCAPS_GLOBALFOCUS &&
                  BufferFlags::getCurrentPosition2 == DSBCAPS_GETCURRENTPOSITION2 &&
                  BufferFlags::mute3DAtMaxDistance == DSBCAPS_MUTE3DATMAXDISTANCE &&
                  BufferFlags::locDefer == DSBCAPS_LOCDEFER && BufferFlags::primaryBuffer == DSBCAPS_PRIMARYBUFFER,
              "buffer flags carry DirectSound's values");
// getStatus() and setNotifications() pass these values through unchanged, so a mismatch has to
// stop the build.
static_assert(Audio::Buffer::statusPlaying == DSBSTATUS_PLAYING && Audio::Buffer::statusBufferLost == DSBSTATUS_BUFFERLOST &&
                  Audio::Buffer::statusLooping == DSBSTATUS_LOOPING && Audio::Buffer::offsetStop == (uint32_t)DSBPN_OFFSETSTOP,
              "status bits carry DirectSound's values");
// Five 4-byte fields plus the 16-byte GUID make 36, which is also the default of
// BufferDescription::size. With 8-byte pointers the structure is larger and the build stops here.
static_assert(sizeof(DSBUFFERDESC) == 36, "the buffer description of DirectSound 8");

namespace {

class DirectSoundBuffer3D : public Audio::Buffer3D {
public:
    explicit DirectSoundBuffer3D(IDirectSound3DBuffer* controls) : buffer(controls) {}
    // The object deletes itself, so it must come from new and must not be touched after this call.
    void release() override {
        buffer->Release();
        delete this;
    }
    // DS3D_IMMEDIATE applies each change at once; no commit of deferred settings is needed.
    void setPosition(const vec3d& p) override { buffer->SetPosition(p.x, p.y, p.z, DS3D_IMMEDIATE); }
    void setMinDistance(float d) override { buffer->SetMinDistance(d, DS3D_IMMEDIATE); }
    void setMaxDistance(float d) override { buffer->SetMaxDistance(d, DS3D_IMMEDIATE); }

private:
    IDirectSound3DBuffer* buffer;
};

class DirectSoundBuffer : public Audio::Buffer {
public:
    explicit DirectSoundBuffer(IDirectSoundBuffer8* b) : buffer(b) {}
    IDirectSoundBuffer8* get() const { return buffer; }

    void release() override {
        buffer->Release();
        delete this;
    }
    // The caller's status is written only on success; after false it keeps its old value.
    bool getStatus(uint32_t& status) override {
        DWORD s = 0;
        if (FAILED(buffer->GetStatus(&s))) return false;
        status = s;
        return true;
    }
    // A buffer that is still lost can be tried again later, so it is told apart from other
    // failures. Restoring brings back the memory, not the sound in it, which must be written
    // again.
    RestoreResult restore() override {
        HRESULT hr = buffer->Restore();
        if (SUCCEEDED(hr)) return restored;
        return hr == DSERR_BUFFERLOST ? stillLost : restoreFailed;
    }
    bool lock(uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes, void** second,
              uint32_t* secondBytes) override {
        // The buffer is a ring, so a range running past its end comes back in two parts. In a
        // 1000-byte buffer, offset 900 with 200 bytes gives 100 bytes at 900 and 100 at 0. Without
        // a wrap the second pointer is null.
        DWORD n1 = 0, n2 = 0;
        *second = nullptr;
        if (FAILED(buffer->Lock(offset, bytes, first, &n1, second, &n2, 0))) return false;
        *firstBytes = n1;
        *secondBytes = n2;
        return true;
    }
    // Takes the pointers from lock(), with the number of bytes really written to each part.
    void unlock(void* first, uint32_t firstBytes, void* second, uint32_t secondBytes) override {
        buffer->Unlock(first, firstBytes, second, secondBytes);
    }
    // Every position signals the same event, so a woken thread must find out for itself which one
    // was reached. The buffer must have been created with ctrlPositionNotify.
    bool setNotifications(const uint32_t* offsets, int count, Audio::SoundEvent& event) override {
        IDirectSoundNotify* notify = nullptr;
        if (FAILED(buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify))))
            return false;
        DSBPOSITIONNOTIFY positions[4];
        // The local array holds four positions; further ones are dropped.
        if (count > 4) count = 4;
        for (int i = 0; i < count; ++i) {
            positions[i].dwOffset = offsets[i];
            positions[i].hEventNotify = static_cast<HANDLE>(event.getHandle());
        }
        HRESULT hr = notify->SetNotificationPositions(DWORD(count), positions);
        // The interface is needed only to set the positions, so it goes back before the result is
        // looked at.
        notify->Release();
        return SUCCEEDED(hr);
    }
    void play(bool looping) override { buffer->Play(0, 0, looping ? DSBPLAY_LOOPING : 0); }
    void stop() override { buffer->Stop(); }
    uint32_t getCurrentPosition() override {
        DWORD playCursor = 0, writeCursor = 0;
        buffer->GetCurrentPosition(&playCursor, &writeCursor);
        return playCursor;
    }
    void setCurrentPosition(uint32_t position) override { buffer->SetCurrentPosition(position); }
    void setVolume(int32_t attenuation) override { buffer->SetVolume(attenuation); }
    bool setFrequency(uint32_t samplesPerSecond) override {
        return SUCCEEDED(buffer->SetFrequency(samplesPerSecond));
    }
    // Null when the buffer offers no 3D controls, as without ctrl3D. The result holds a reference
    // of its own and needs its own release().
    Audio::Buffer3D* get3D() override {
        IDirectSound3DBuffer* controls = nullptr;
        if (FAILED(buffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&controls))))
            return nullptr;
        return new DirectSoundBuffer3D(controls);
    }

private:
    IDirectSoundBuffer8* buffer;
};

// The version-8 interface of a new buffer; the plain one is released either way.
Audio::Buffer* wrap(IDirectSoundBuffer* plain) {
    IDirectSoundBuffer8* buffer = nullptr;
    HRESULT hr = plain->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&buffer));
    // A successful query added a reference, so the buffer survives this release; after a failed
    // one this was the last reference and the buffer is freed.
    plain->Release();
    if (FAILED(hr)) {
        Log::write("Audio: no IDirectSoundBuffer8 (0x%08lX)\n", (unsigned long)hr);
        return nullptr;
    }
    return new DirectSoundBuffer(buffer);
}

class DirectSoundDevice : public Audio::Device {
public:
    DirectSoundDevice(IDirectSound8* d, IDirectSoundBuffer* p, IDirectSound3DListener* l)
        : device(d), primary(p), listener(l) {}
    // The listener and the primary buffer were obtained through the device, so the device goes
    // last.
    ~DirectSoundDevice() override {
        if (listener) listener->Release();
        primary->Release();
        device->Release();
    }

    Audio::Buffer* createBuffer(const BufferDescription& d) override {
        // Must live until CreateSoundBuffer() returns, because the description points to it.
        // Without a format it stays zero, and the failure message then shows 0 channels.
        WAVEFORMATEX format = {};
        if (d.format) {
            format.wFormatTag = d.format->formatTag;
            format.nChannels = d.format->channels;
            format.nSamplesPerSec = d.format->samplesPerSec;
            format.nAvgBytesPerSec = d.format->avgBytesPerSec;
            format.nBlockAlign = d.format->blockAlign;
            format.wBitsPerSample = d.format->bitsPerSample;
            format.cbSize = d.format->extraSize;
        }
        DSBUFFERDESC description = {};
        description.dwSize = d.size;
        description.dwFlags = d.flags;
        description.dwBufferBytes = d.bufferBytes;
        description.lpwfxFormat = d.format ? &format : nullptr;
        description.guid3DAlgorithm = d.noVirtualization ? DS3DALG_NO_VIRTUALIZATION : GUID_NULL;
        IDirectSoundBuffer* plain = nullptr;
        HRESULT hr = device->CreateSoundBuffer(&description, &plain, nullptr);
        if (FAILED(hr)) {
            Log::write("Audio: CreateSoundBuffer() failed (0x%08lX): %u bytes, %u channels, flags 0x%lX\n",
                       (unsigned long)hr, unsigned(d.bufferBytes), unsigned(format.nChannels),
                       (unsigned long)d.flags);
            return nullptr;
        }
        return wrap(plain);
    }

    // The master must be a buffer made by this file, since the cast down is unchecked. The copy
    // shares the master's sound memory but has its own cursor and volume.
    Audio::Buffer* duplicate(Audio::Buffer* master) override {
        IDirectSoundBuffer* copy = nullptr;
        HRESULT hr = device->DuplicateSoundBuffer(reinterpret_cast<IDirectSoundBuffer*>(static_cast<DirectSoundBuffer*>(master)->get()), &copy);
        if (FAILED(hr)) {
            Log::write("Audio: DuplicateSoundBuffer() failed (0x%08lX)\n", (unsigned long)hr);
            return nullptr;
        }
        return wrap(copy);
    }

    bool hasListener() const override { return listener != nullptr; }

    void setListener(const vec3d& p, const vec3d& f, const vec3d& u) override {
        // Without 3D there is no listener, and the call does nothing.
        if (!listener) return;
        listener->SetPosition(p.x, p.y, p.z, DS3D_IMMEDIATE);
        listener->SetOrientation(f.x, f.y, f.z, u.x, u.y, u.z, DS3D_IMMEDIATE);
    }

private:
    IDirectSound8* device;
    IDirectSoundBuffer* primary;
    IDirectSound3DListener* listener;
};

// Each step that fails stores the name of its call in failedCall, releases what the earlier steps
// obtained and returns null. On success failedCall is left untouched.
Audio::Device* openDirectSound(int bits, void* window, bool use3D, int level, int rate, const char** failedCall) {
    IDirectSound8* device = nullptr;
    HRESULT hr = DirectSoundCreate8(&DSDEVID_DefaultPlayback, &device, nullptr);
    if (FAILED(hr)) {
        Log::info("hr: 0x%08lX", (unsigned long)hr);
        *failedCall = "DirectSoundCreate8()";
        return nullptr;
    }
    // The level has to be set before buffers are used, and it decides below whether the primary
    // format may be changed.
    hr = device->SetCooperativeLevel(static_cast<HWND>(window), DWORD(level));
    if (FAILED(hr)) {
        Log::info("hr: 0x%08lX", (unsigned long)hr);
        *failedCall = "SetCooperativeLevel()";
        device->Release();
        return nullptr;
    }
    DSBUFFERDESC description = {};
    description.dwSize = sizeof(DSBUFFERDESC);
    // A primary buffer takes no size or format here, so both stay zero. The listener can be
    // queried only from a buffer with the 3D flag.
    description.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME | (use3D ? DSBCAPS_CTRL3D : 0);
    IDirectSoundBuffer* primary = nullptr;
    hr = device->CreateSoundBuffer(&description, &primary, nullptr);
    if (FAILED(hr)) {
        Log::info("hr: 0x%08lX", (unsigned long)hr);
        *failedCall = "CreateSoundBuffer()";
        device->Release();
        return nullptr;
    }
    // Setting the primary format needs at least priority level. The bit test accepts priority (2)
    // and exclusive (3) and skips normal (1).
    if (level & DSSCL_PRIORITY) {
        WAVEFORMATEX format = {};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = 2;
        format.nSamplesPerSec = DWORD(rate);
        format.wBitsPerSample = WORD(bits);
        // Bytes for one stereo frame: 16 bits give 16 / 8 * 2 = 4, and at 44100 Hz that makes
        // 176400 bytes per second.
        format.nBlockAlign = WORD(bits / 8 * 2);
        format.nAvgBytesPerSec = format.nBlockAlign * DWORD(rate);
        hr = primary->SetFormat(&format);
        if (FAILED(hr)) {
            Log::info("hr: 0x%08lX", (unsigned long)hr);
            *failedCall = "SetFormat()";
            primary->Release();
            device->Release();
            return nullptr;
        }
    }
    IDirectSound3DListener* listener = nullptr;
    // A missing listener is no failure: the device still opens, and hasListener() reports false.
    if (use3D &&
        FAILED(primary->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&listener))))
        listener = nullptr;
    return new DirectSoundDevice(device, primary, listener);
}

class DirectSoundOpener : public Audio::DeviceOpener {
public:
    Audio::Device* open(int bits, void* window, bool use3D, int level, int rate, const char** failedCall) override {
        return openDirectSound(bits, window, use3D, level, rate, failedCall);
    }
};

}  // namespace

Audio::DeviceOpener& Audio::DeviceOpener::platform() {
    // Built on the first call and kept until the program ends; callers get a reference and must
    // not delete it.
    static DirectSoundOpener directSound;
    return directSound;
}
