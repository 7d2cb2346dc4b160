// A fake output device for the audio tests: buffers over plain memory (duplicates share their
// master's), a play cursor the test moves, notifications that signal the registered event as
// DirectSound does (at an offset, and when a buffer stops), and a record of every control call.
// The sound objects' threads call into it, so each buffer has a mutex.
#pragma once

#include "audio/Device.h"
#include "audio/SoundEvent.h"
#include "audio/WaveFormat.h"

#include <memory>
#include <mutex>
#include <vector>

// Stands in for sound hardware: the code under test asks the device for buffers, then locks, plays
// and registers notifications on them, while the test reads the recorded fields and plays the
// hardware's part through reach and finish. The device owns its buffers and they own their 3D
// controls, so release only counts, and a released object stays readable until the device is
// destroyed. Time does not pass by itself: the cursor stays put until a call sets it.
class FakeBuffer3D : public Audio::Buffer3D {
public:
    void release() override { ++released; }
    void setPosition(const vec3d& p) override { position = p; ++positions; }
    void setMinDistance(float d) override { minDistance = d; }
    void setMaxDistance(float d) override { maxDistance = d; }
    int released = 0;
    int positions = 0;
    vec3d position;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
};

// Each buffer keeps its own status, cursor, notifications and counters, but the sample memory can
// belong to several buffers at once, so a write through one shows in the others.
class FakeBuffer : public Audio::Buffer {
public:
    FakeBuffer(const BufferDescription& d, std::shared_ptr<std::vector<unsigned char>> shared)
        : description(d), memory(std::move(shared)) {
        if (d.format) format = *d.format;
    }

    void release() override {
        std::lock_guard<std::mutex> g(mutex);
        ++released;
    }
    bool getStatus(uint32_t& s) override {
        std::lock_guard<std::mutex> g(mutex);
        s = status | (lost ? statusBufferLost : 0);
        return true;
    }
    RestoreResult restore() override {
        std::lock_guard<std::mutex> g(mutex);
        // Counted before the outcome is known, so a test can tell how many attempts a caller makes
        // on a buffer that stays lost.
        ++restores;
        if (stayLost) return stillLost;
        lost = false;
        return restored;
    }
    bool lock(uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes, void** second,
              uint32_t* secondBytes) override {
        std::lock_guard<std::mutex> g(mutex);
        const uint32_t size = uint32_t(memory->size());
        // A range running past the end wraps as in a ring: with 1000 bytes, offset 900 and length
        // 200 give 100 bytes at 900 and 100 at the start. A range that fits gets a null second
        // part. Refused ranges are not recorded in locks.
        if (offset >= size || bytes > size) return false;
        *first = memory->data() + offset;
        *firstBytes = offset + bytes <= size ? bytes : size - offset;
        *second = offset + bytes <= size ? nullptr : memory->data();
        *secondBytes = offset + bytes <= size ? 0 : offset + bytes - size;
        locks.push_back(offset);
        return true;
    }
    void unlock(void*, uint32_t, void*, uint32_t) override {}
    bool setNotifications(const uint32_t* offsets, int count, Audio::SoundEvent& e) override {
        std::lock_guard<std::mutex> g(mutex);
        notifications.assign(offsets, offsets + count);
        event = &e;
        return true;
    }
    void play(bool loop) override {
        std::lock_guard<std::mutex> g(mutex);
        status = statusPlaying | (loop ? statusLooping : 0);
        ++plays;
    }
    void stop() override {
        Audio::SoundEvent* e = nullptr;
        {
            std::lock_guard<std::mutex> g(mutex);
            status = 0;
            ++stops;
            e = eventAt(offsetStop);
        }
        // Signalled after the mutex is given up, so a thread woken by the event can call back into
        // this buffer without waiting for this one.
        if (e) e->set();
    }
    uint32_t getCurrentPosition() override {
        std::lock_guard<std::mutex> g(mutex);
        return cursor;
    }
    void setCurrentPosition(uint32_t p) override {
        std::lock_guard<std::mutex> g(mutex);
        cursor = p;
        // reach leaves this field alone, so it still tells where playback was last positioned
        // after the cursor has moved on.
        startCursor = p;
    }
    void setVolume(int32_t a) override {
        std::lock_guard<std::mutex> g(mutex);
        attenuation = a;
    }
    bool setFrequency(uint32_t f) override {
        std::lock_guard<std::mutex> g(mutex);
        if (!(description.flags & BufferFlags::ctrlFrequency)) return false;
        frequency = f;
        return true;
    }
    Audio::Buffer3D* get3D() override {
        if (!(description.flags & BufferFlags::ctrl3D)) return nullptr;
        // Each call adds another control; the separate heap allocation keeps earlier pointers
        // valid when the vector grows.
        controls3D.push_back(std::make_unique<FakeBuffer3D>());
        return controls3D.back().get();
    }

    // Test controls: the cursor moves on after passing a notification offset (which signals
    // the event registered there), or a non-looping buffer plays out.
    void reach(uint32_t newCursor, uint32_t passed) {
        Audio::SoundEvent* e = nullptr;
        {
            std::lock_guard<std::mutex> g(mutex);
            // The cursor moves before the event is signalled, so the woken thread reads the new
            // position. A passed offset that is not registered moves the cursor and signals
            // nothing.
            cursor = newCursor;
            e = eventAt(passed);
        }
        if (e) e->set();
    }
    void finish() { stop(); }
    bool isPlaying() {
        std::lock_guard<std::mutex> g(mutex);
        return (status & statusPlaying) != 0;
    }
    int16_t sampleAt(uint32_t offset) const {
        // Low byte first: 0x34, 0x12 give 0x1234. The offset counts bytes, and offset + 1 must
        // still lie inside the memory.
        return int16_t((*memory)[offset] | (*memory)[offset + 1] << 8);
    }

    BufferDescription description;
    WaveFormat format;
    std::shared_ptr<std::vector<unsigned char>> memory;
    std::mutex mutex;
    uint32_t status = 0;
    uint32_t cursor = 0;
    uint32_t startCursor = 0;
    bool lost = false;
    bool stayLost = false;
    int restores = 0;
    int released = 0;
    int plays = 0;
    int stops = 0;
    int32_t attenuation = 0;
    uint32_t frequency = 0;
    std::vector<uint32_t> locks;
    std::vector<uint32_t> notifications;
    Audio::SoundEvent* event = nullptr;
    std::vector<std::unique_ptr<FakeBuffer3D>> controls3D;

private:
    // The caller must already hold the mutex, which is not recursive and so cannot be taken again
    // here.
    Audio::SoundEvent* eventAt(uint32_t offset) {
        for (size_t i = 0; i < notifications.size(); ++i)
            if (notifications[i] == offset) return event;
        return nullptr;
    }
};

class FakeDevice : public Audio::Device {
public:
    explicit FakeDevice(bool listener) : listener(listener) { current() = this; }
    ~FakeDevice() override {
        // A newer device may have taken the slot by now, and then its entry must stay.
        if (current() == this) current() = nullptr;
    }

    Audio::Buffer* createBuffer(const BufferDescription& d) override {
        std::lock_guard<std::mutex> g(mutex);
        ++creations;
        // As DirectSound: a 3D buffer must be mono.
        if (refuseAll || ((d.flags & BufferFlags::ctrl3D) && d.format && d.format->channels != 1))
            return nullptr;
        // The 0xAB fill makes bytes that were not written stand out from silence.
        buffers.push_back(std::make_unique<FakeBuffer>(
            d, std::make_shared<std::vector<unsigned char>>(d.bufferBytes, 0xAB)));
        return buffers.back().get();
    }
    Audio::Buffer* duplicate(Audio::Buffer* master) override {
        std::lock_guard<std::mutex> g(mutex);
        ++duplications;
        if (refuseDuplicates) return nullptr;
        FakeBuffer* m = static_cast<FakeBuffer*>(master);
        // The copy shares the master's memory and description but starts stopped, at cursor 0,
        // with no notifications. The cast relies on the master being a FakeBuffer.
        buffers.push_back(std::make_unique<FakeBuffer>(m->description, m->memory));
        return buffers.back().get();
    }
    bool hasListener() const override { return listener; }
    void setListener(const vec3d& p, const vec3d& f, const vec3d& u) override {
        listenerPosition = p;
        listenerFront = f;
        listenerUp = u;
        ++listenerUpdates;
    }

    // How often copies of a master (the duplicates over its memory) were started, all together.
    int copiesPlayed(const Audio::Buffer* master) {
        const FakeBuffer* m = static_cast<const FakeBuffer*>(master);
        std::lock_guard<std::mutex> g(mutex);
        int count = 0;
        for (auto& b : buffers)
            if (b.get() != m && b->memory == m->memory) count += b->plays;
        return count;
    }

    // The buffers handed out and not released (duplicates and streaming buffers, not masters).
    int buffersPlaying() {
        std::lock_guard<std::mutex> g(mutex);
        int n = 0;
        // isPlaying takes the buffer's mutex while the device's is held, so buffer code must not
        // take the device's mutex in turn.
        for (auto& b : buffers)
            if (b->released == 0 && b->isPlaying()) ++n;
        return n;
    }

    static FakeDevice*& current() {
        static FakeDevice* device = nullptr;
        return device;
    }
    // An opener of new fake devices with or without a 3D listener.
    static Audio::DeviceOpener* opener(bool withListener) {
        struct Opener : Audio::DeviceOpener {
            explicit Opener(bool listener) : listener(listener) {}
            Audio::Device* open(int, void*, bool, int, int, const char**) override { return new FakeDevice(listener); }
            bool listener;
        };
        static Opener with3D(true), without3D(false);
        return withListener ? &with3D : &without3D;
    }

    std::mutex mutex;
    std::vector<std::unique_ptr<FakeBuffer>> buffers;
    bool listener;
    bool refuseAll = false;
    bool refuseDuplicates = false;
    int creations = 0;
    int duplications = 0;
    int listenerUpdates = 0;
    vec3d listenerPosition, listenerFront, listenerUp;
};
