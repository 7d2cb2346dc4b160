// Shared pieces of the audio tests: WAV files built in memory, a sound definition over them,
// a fixture that starts the audio system on the fake device, and a bounded wait for the sound
// objects' threads.
#pragma once

#include "FakeDevice.h"
#include "audio/Audio.h"
#include "base/FileArray.h"
#include "base/Thread.h"
#include "base/ThreadPlatform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace audiotest {

inline void put32(std::vector<unsigned char>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back((unsigned char)(x >> (8 * i)));
}
inline void put16(std::vector<unsigned char>& v, uint16_t x) {
    v.push_back((unsigned char)x);
    v.push_back((unsigned char)(x >> 8));
}
inline void chunk(std::vector<unsigned char>& v, const char* id, const std::vector<unsigned char>& body) {
    v.insert(v.end(), id, id + 4);
    put32(v, uint32_t(body.size()));
    v.insert(v.end(), body.begin(), body.end());
    if (body.size() & 1) v.push_back(0);
}
inline std::vector<unsigned char> fmtBody(int channels, int rate, int bits, int tag = 1, bool extra = false) {
    std::vector<unsigned char> f;
    put16(f, uint16_t(tag));
    put16(f, uint16_t(channels));
    put32(f, uint32_t(rate));
    put32(f, uint32_t(rate * channels * bits / 8));
    put16(f, uint16_t(channels * bits / 8));
    put16(f, uint16_t(bits));
    if (extra) put16(f, 0);
    return f;
}
// 16-bit samples whose value is their index (mod 32768), so positions can be read back.
inline std::vector<unsigned char> rampData(int bytes) {
    std::vector<unsigned char> d(bytes);
    for (int i = 0; i + 1 < bytes; i += 2) {
        uint16_t s = uint16_t((i / 2) & 0x7FFF);
        d[i] = (unsigned char)s;
        d[i + 1] = (unsigned char)(s >> 8);
    }
    return d;
}
// RIFF WAVE around the given chunks (already encoded).
inline std::vector<unsigned char> riff(const std::vector<unsigned char>& chunks) {
    std::vector<unsigned char> v = {'R', 'I', 'F', 'F'};
    put32(v, uint32_t(chunks.size() + 4));
    v.insert(v.end(), {'W', 'A', 'V', 'E'});
    v.insert(v.end(), chunks.begin(), chunks.end());
    return v;
}
inline std::vector<unsigned char> simpleWav(int channels, int rate, int dataBytes) {
    std::vector<unsigned char> c;
    chunk(c, "fmt ", fmtBody(channels, rate, 16));
    chunk(c, "data", rampData(dataBytes));
    return riff(c);
}

// A definition over a copy of the bytes; the file object deletes itself when closed.
inline SoundDef definition(const std::vector<unsigned char>& bytes, const char* name, int kind = 1) {
    unsigned char* copy = new unsigned char[bytes.size() ? bytes.size() : 1];
    if (!bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
    FileArray* file = new FileArray(copy, int(bytes.size()), true);
    file->setDeleteOnClose(true);
    return SoundDef{file, kind, String(name)};
}

// Waits for a state with a bound only against hanging: a loaded machine may take long.
inline bool waitFor(const std::function<bool()>& condition, int milliseconds = 60000) {
    const uint32_t begin = ThreadPlatform::milliseconds();
    while (!condition()) {
        if (uint32_t(ThreadPlatform::milliseconds() - begin) > uint32_t(milliseconds)) return false;
        ThreadPlatform::sleep(1);
    }
    return true;
}

// Starts the audio system afresh on a fake device (with or without a 3D listener); the device,
// null when the system did not open it.
inline FakeDevice* startFakeAudio(bool listener) {
    Audio::get().free();
    Audio::DeviceOpener::use(FakeDevice::opener(listener));
    Audio::get().init(16, nullptr, listener ? 1 : 0, 2, 44100);
    return FakeDevice::current();
}
inline void stopFakeAudio() {
    Audio::get().free();
    Audio::DeviceOpener::use(nullptr);
}

// The audio system on a fake device (with or without a 3D listener) for one test.
class FakeAudio : public ::testing::Test {
protected:
    void SetUp() override { start(true); }
    void TearDown() override {
        stopFakeAudio();
        Audio::useClock(nullptr);
    }
    void start(bool listener) {
        device = startFakeAudio(listener);
        ASSERT_NE(device, nullptr);
    }
    FakeDevice* device = nullptr;
};

}  // namespace audiotest
