// Real playback on DirectSound under Wine, whose ALSA device writes everything it plays into
// the file named by VELDANA_AUDIO_OUT (32-bit float stereo frames): a static 3D one-shot, a
// refused stereo 3D buffer, a stream longer than its buffer, and switching sound off and on
// while sounds play. Wine plays faster than real time, so the tests wait on states.
#include "../AudioTestSupport.h"
#include "base/LogCapture.h"
#include "audio/Sound2D.h"
#include "audio/Sound3D.h"
#include "audio/SoundData.h"

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>

using namespace audiotest;

namespace {

long captureSize(const char* path) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return 0;
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fclose(f);
    return size;
}

// The left channel of the captured frames from byte offset on (from 0 when the file was
// started anew meanwhile).
std::vector<float> captureLeft(const char* path, long offset) {
    std::vector<float> left;
    FILE* f = std::fopen(path, "rb");
    if (!f) return left;
    std::fseek(f, 0, SEEK_END);
    if (std::ftell(f) < offset) offset = 0;
    std::fseek(f, offset - offset % 8, SEEK_SET);
    float frame[2];
    while (std::fread(frame, sizeof frame, 1, f) == 1) left.push_back(frame[0]);
    std::fclose(f);
    return left;
}

std::vector<unsigned char> toneWav(int channels, int rate, int frames) {
    std::vector<unsigned char> data;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            put16(data, uint16_t(int16_t(16000.0 * std::sin(6.2831853 * 440.0 * i / rate))));
    std::vector<unsigned char> c;
    chunk(c, "fmt ", fmtBody(channels, rate, 16));
    chunk(c, "data", data);
    return riff(c);
}

class DirectSound : public ::testing::Test {
protected:
    void SetUp() override {
        window = CreateWindowA("STATIC", "audio test", 0, 0, 0, 16, 16, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        Audio::get().free();
        Audio::DeviceOpener::use(nullptr);
        Audio::get().init(16, window, 1, DSSCL_PRIORITY, 44100);
        ASSERT_TRUE(Audio::get().isEnabled()) << "no sound device under Wine";
        out = std::getenv("VELDANA_AUDIO_OUT");
    }
    void TearDown() override {
        Audio::get().free();
        if (window) DestroyWindow(window);
    }
    // Waits until the output has written a frame above level from offset on: Wine writes what it
    // mixed some time later, longer on a loaded machine.
    bool captured(long offset, float level) const {
        for (int tries = 0; tries < 3000; ++tries) {
            for (float v : captureLeft(out, offset))
                if (std::fabs(v) > level) return true;
            Sleep(20);
        }
        return false;
    }

    HWND window = nullptr;
    const char* out = nullptr;
};

TEST_F(DirectSound, Static3DMonoSoundPlaysToItsEndAndItsDuplicateReturns) {
    SoundDef def = definition(toneWav(1, 22050, 6615), "tone");
    Audio::SoundData* data = Audio::SoundData::get(def, 2, 2, 1)->setupBuffers(true);
    ASSERT_FALSE(data->isStreaming());
    ASSERT_EQ(data->getIdleCount(), 2);
    const long offset = out ? captureSize(out) : 0;

    Audio::Sound3D* shot = Audio::Sound3D::create();
    shot->init(data);
    shot->setAutoRecycle(true);
    shot->setRange(10000.0f);
    shot->placeAt(vec3d(0, 0, 1));
    shot->play(false);
    Audio::get().update(vec3d(0, 0, 0), vec3d(0, 0, 1), vec3d(0, 1, 0));
    EXPECT_EQ(shot->getState(), Audio::SoundInterface::playing);
    EXPECT_EQ(data->getIdleCount(), 1);
    EXPECT_TRUE(waitFor([&] { return shot->getState() == Audio::SoundInterface::stopped; }));
    EXPECT_TRUE(waitFor([&] { return data->getIdleCount() == 2 && Audio::Sound3D::getFreeCount() == 1; }));

    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(captured(offset, 0.05f)) << captureLeft(out, offset).size() << " frames captured";
}

TEST_F(DirectSound, Stereo3DBufferIsRefusedAndReported) {
    LogCapture log;
    SoundDef def = definition(toneWav(2, 22050, 2000), "stereo tone");
    Audio::SoundData* data = Audio::SoundData::get(def, 0, 2, 1)->setupBuffers(true);
    Audio::Sound3D sound(data);
    sound.play(true);
    EXPECT_FALSE(sound.hasBuffer());
    EXPECT_EQ(sound.getState(), Audio::SoundInterface::pending);
    EXPECT_TRUE(log.contains("CreateSoundBuffer() failed (0x80070057)")) << log.lines();
    EXPECT_EQ(log.count("no buffer for \"stereo tone\""), 1);
    sound.setVolume(0.5f);  // tried again, reported no more
    EXPECT_EQ(log.count("no buffer for \"stereo tone\""), 1);
}

TEST_F(DirectSound, StreamedSoundRefillsItsHalvesInOrder) {
    // A slow ramp over four halves and a part of a fifth, in stereo: any half played twice, left
    // out or played stale shows as a jump in the captured ramp.
    const int frames = (4 * 0x40000 + 0x20000) / 4;
    std::vector<unsigned char> data;
    for (int i = 0; i < frames; ++i) {
        int16_t v = int16_t(-30000 + int64_t(60000) * i / frames);
        put16(data, uint16_t(v));
        put16(data, uint16_t(v / 2));
    }
    std::vector<unsigned char> c;
    chunk(c, "fmt ", fmtBody(2, 44100, 16));
    chunk(c, "data", data);
    SoundDef def = definition(riff(c), "ramp");
    Audio::SoundData* stream = Audio::SoundData::get(def, 0, 1, 1)->setupBuffers(false);
    ASSERT_TRUE(stream->isStreaming());
    const long offset = out ? captureSize(out) : 0;

    Audio::Sound2D sound(stream);
    sound.play(false);
    ASSERT_EQ(sound.getState(), Audio::SoundInterface::playing);
    EXPECT_TRUE(waitFor([&] { return sound.getState() == Audio::SoundInterface::stopped; }));
    EXPECT_GE(sound.getWakeUpCount(), 5);

    ASSERT_NE(out, nullptr);
    // The ramp's top, at the end of the last half, is written last.
    EXPECT_TRUE(captured(offset, 0.9f));
    std::vector<float> left = captureLeft(out, offset);
    size_t begin = 0;
    while (begin < left.size() && left[begin] > -0.5f) ++begin;
    ASSERT_LT(begin, left.size()) << "the ramp was not captured";
    // A loaded machine makes Wine's output insert stretches of silence; the sound goes on after
    // them where it stopped. Frames next to silence carry the resampler's ringing: left out.
    const size_t edge = 64;
    std::vector<bool> quiet(left.size());
    for (size_t k = begin; k < left.size(); ++k) quiet[k] = std::fabs(left[k]) < 1e-4f;
    size_t last = left.size();
    while (last > begin && quiet[last - 1]) --last;
    ASSERT_GT(last, begin + 1000);
    std::vector<size_t> quietBefore(left.size() + 1, 0);  // quiet frames before each frame
    for (size_t k = 0; k < left.size(); ++k) quietBefore[k + 1] = quietBefore[k] + (quiet[k] ? 1 : 0);
    float lowest = 1.0f, highest = -1.0f, largestStep = 0.0f, largestJump = 0.0f;
    size_t previous = 0;
    size_t gaps = 0;
    for (size_t k = begin + edge; k + edge < last; ++k) {
        if (quietBefore[k + edge + 1] != quietBefore[k - edge]) continue;
        if (previous) {
            const float step = std::fabs(left[k] - left[previous]);
            if (previous + 1 == k) {
                largestStep = std::max(largestStep, step);
            } else {
                largestJump = std::max(largestJump, step);
                ++gaps;
            }
            EXPECT_GE(left[k], left[previous] - 0.0005f) << "backwards at frame " << k;
            if (left[k] < left[previous] - 0.0005f) break;
        }
        previous = k;
        lowest = std::min(lowest, left[k]);
        highest = std::max(highest, left[k]);
    }
    EXPECT_LT(largestStep, 0.001f);
    EXPECT_LT(largestJump, 0.01f) << gaps << " stretches of silence";
    EXPECT_LT(lowest, -0.85f);
    EXPECT_GT(highest, 0.85f);  // the last, partial half was played too
}

TEST_F(DirectSound, SwitchingSoundOffAndOnLeavesNothingPlayingAndNoThread) {
    SoundDef hitDef = definition(toneWav(1, 22050, 4000), "hit");
    Audio::SoundData* hit = Audio::SoundData::get(hitDef, 8, 8, 8)->setupBuffers(true);
    SoundDef dragDef = definition(toneWav(1, 44100, 20000), "drag");
    Audio::SoundData* drag = Audio::SoundData::get(dragDef, 0, 2, 1)->setupBuffers(true);
    auto sliding = std::make_unique<Audio::Sound3D>(drag);
    sliding->setVolume(0.0f);
    sliding->play(true);
    std::set<Audio::Sound3D*> shots;
    for (int round = 0; round < 30; ++round) {
        Audio::get().setEnabled(true);
        sliding->setVolume(0.8f);
        for (int i = 0; i < 6; ++i) {
            Audio::Sound3D* shot = Audio::Sound3D::create();
            shots.insert(shot);
            shot->init(hit);
            shot->setAutoRecycle(true);
            shot->placeAt(vec3d(float(i), 0, 1));
            shot->setVolume(0.7f);
            shot->play(false);
        }
        Sleep(round % 3);
        Audio::get().setEnabled(false);
        for (auto* node = Audio::get().getSoundList().first(); node; node = node->next)
            ASSERT_NE(node->element->getState(), Audio::SoundInterface::playing) << "round " << round;
    }
    // Every one-shot went back to its pool, and the paused sliding sound gave its buffer back.
    EXPECT_TRUE(waitFor([&] { return Audio::Sound3D::getFreeCount() == int(shots.size()); }))
        << Audio::Sound3D::getFreeCount() << " of " << shots.size();
    EXPECT_TRUE(waitFor([&] { return !sliding->hasBuffer() && hit->getIdleCount() == hit->getDuplicateCount(); }));
    Audio::get().free();
    sliding.reset();
    EXPECT_TRUE(waitFor([] { return Audio::SoundInterface::getRunningThreads() == 0; }));
}

}  // namespace
