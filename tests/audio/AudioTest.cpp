// The audio system record: start-up with and without an output device, the sound switch, and
// the per-frame update with its pool trimming.
#include "AudioTestSupport.h"
#include "base/LogCapture.h"
#include "audio/Sound2D.h"
#include "audio/SoundData.h"

using namespace audiotest;

namespace {

// Drives the one shared Audio object through start-up, the sound switch and its per-frame update,
// with substitute device openers and a hand-set clock. An opener has to be in place before init,
// and free has to come before another init, because init on a running system changes nothing. The
// first two tests therefore begin and end with free and put the default opener back themselves,
// while the last one leaves that, and resetting the clock, to its fixture.
uint32_t g_now = 0;
uint32_t fakeClock() { return g_now; }
struct CountingOpener : Audio::DeviceOpener {
    Audio::Device* open(int, void*, bool, int, int, const char**) override {
        ++opened;
        return new FakeDevice(true);
    }
    int opened = 0;
};
// Stands for a device that cannot be opened: it names the failed call through the out parameter,
// and that name then turns up in the logged error.
struct FailingOpener : Audio::DeviceOpener {
    Audio::Device* open(int, void*, bool, int, int, const char** failedCall) override {
        *failedCall = "SetFormat()";
        return nullptr;
    }
};

TEST(AudioSystem, WithoutDeviceEverythingIsSilentAndSaidOnce) {
    LogCapture log;
    Audio::get().free();
    Audio::DeviceOpener::use(nullptr);  // the platform's: natively there is no device
#ifndef VELDANA_WINDOWS
    Audio::get().init(16, nullptr, 1, 2, 44100);
    EXPECT_EQ(log.count("Error: in DirectSoundCreate8()"), 1);
    EXPECT_EQ(log.count("runs silently"), 1);
#endif
    Audio::get().free();
    FailingOpener failing;
    Audio::DeviceOpener::use(&failing);
    Audio::get().init(16, nullptr, 1, 2, 44100);
    EXPECT_TRUE(log.contains("Error: in SetFormat()"));
    EXPECT_FALSE(Audio::get().isEnabled());
    EXPECT_FALSE(Audio::get().has3DListener());
    // Asking for sound does not turn it on when no device was opened.
    Audio::get().setEnabled(true);
    EXPECT_FALSE(Audio::get().isEnabled());
    // Both counts are taken after the failed start, so the checks below see only what the sound
    // itself adds.
    const int errors = log.count("Error");
    const int levels = log.count("|Audio::");
    // Sounds made and played meanwhile do nothing and write nothing.
    SoundDef def = definition(simpleWav(1, 22050, 2510), "silent");
    Audio::SoundData* data = Audio::SoundData::get(def, 32, 32, 32)->setupBuffers(true);
    EXPECT_EQ(data->getMaster(), nullptr);
    {
        // The inner scope destroys the sound before the log is counted, so its destructor is held
        // to the same silence.
        Audio::Sound2D sound(data);
        sound.play(true);
        sound.setVolume(1.0f);
        EXPECT_FALSE(sound.hasBuffer());
        Audio::get().update(vec3d(), vec3d(0, 0, 1), vec3d(0, 1, 0));
    }
    EXPECT_EQ(log.count("Error"), errors);
    EXPECT_EQ(log.count("|Audio::"), levels + 1);  // only the sound data's own loading
    Audio::get().free();
    // The opener is a local object, so the pointer to it is replaced before it goes out of scope.
    Audio::DeviceOpener::use(nullptr);
}

TEST(AudioSystem, SecondInitChangesNothingAndDataGetsItsBuffersAtStart) {
    Audio::get().free();
    CountingOpener counting;
    // Sound data registered before start-up gets its initial buffers when audio starts.
    SoundDef def = definition(simpleWav(1, 22050, 2510), "early");
    Audio::SoundData* data = Audio::SoundData::get(def, 32, 32, 32)->setupBuffers(true);
    EXPECT_EQ(data->getDuplicateCount(), 0);
    Audio::DeviceOpener::use(&counting);
    Audio::get().init(16, nullptr, 1, 2, 44100);
    Audio::get().init(16, nullptr, 1, 2, 44100);
    EXPECT_EQ(counting.opened, 1);
    EXPECT_TRUE(Audio::get().isEnabled());
    EXPECT_TRUE(Audio::get().has3DListener());
    EXPECT_EQ(data->getDuplicateCount(), 32);
    Audio::get().free();
    // Freeing empties the list of sound data, so the data pointer is not used past this point.
    EXPECT_EQ(Audio::get().getSoundDataList().getCount(), 0);
    Audio::DeviceOpener::use(FakeDevice::opener(false));
    Audio::get().init(16, nullptr, 0, 2, 44100);
    EXPECT_FALSE(Audio::get().has3DListener());
    Audio::get().free();
    Audio::DeviceOpener::use(nullptr);
}

using AudioUpdate = FakeAudio;

TEST_F(AudioUpdate, ShrinksAtMostOncePerInterval) {
    g_now = 5000;
    Audio::useClock(&fakeClock);
    Audio::get().free();
    // The fixture has already started audio on the default clock; this restart makes the trimming
    // interval begin at 5000.
    Audio::get().init(16, nullptr, 1, 2, 44100);
    device = FakeDevice::current();
    SoundDef def = definition(simpleWav(1, 22050, 2510), "shrink");
    Audio::SoundData* data = Audio::SoundData::get(def, 0, 8, 1)->setupBuffers(false);
    std::vector<Audio::Buffer*> taken;
    for (int i = 0; i < 8; ++i) taken.push_back(data->acquire());
    for (Audio::Buffer*& b : taken) data->release(b);
    ASSERT_EQ(data->getDuplicateCount(), 8);
    const struct {
        uint32_t now;
        int duplicates;
    } frames[] = {{5500, 8}, {5999, 8}, {6000, 7}, {6001, 7}, {6999, 7}, {7000, 6}, {7100, 6}, {9000, 5}};
    for (auto f : frames) {
        g_now = f.now;
        Audio::get().update(vec3d(1, 2, 3), vec3d(0, 0, 1), vec3d(0, -1, 0));
        EXPECT_EQ(data->getDuplicateCount(), f.duplicates) << f.now;
    }
    // The listener is updated in each of the eight frames, including those that trim nothing.
    EXPECT_EQ(device->listenerUpdates, 8);
    // The millisecond clock wraps harmlessly.
    g_now = 0xFFFFFF00u;
    Audio::get().update(vec3d(), vec3d(0, 0, 1), vec3d(0, -1, 0));
    EXPECT_EQ(data->getDuplicateCount(), 4);
    // Unsigned subtraction gives 0x100 - 0xFFFFFF00 = 0x200, or 512 ms, which is too early; 0x2F0
    // gives 0x3F0, or 1008 ms, and trims again.
    g_now = 0x100;
    Audio::get().update(vec3d(), vec3d(0, 0, 1), vec3d(0, -1, 0));
    EXPECT_EQ(data->getDuplicateCount(), 4);
    g_now = 0x2F0;
    Audio::get().update(vec3d(), vec3d(0, 0, 1), vec3d(0, -1, 0));
    EXPECT_EQ(data->getDuplicateCount(), 3);
    // Nothing while switched off.
    Audio::get().setEnabled(false);
    g_now += 5000;
    Audio::get().update(vec3d(), vec3d(0, 0, 1), vec3d(0, -1, 0));
    EXPECT_EQ(data->getDuplicateCount(), 3);
    // Eight table frames plus three around the wrap make 11; the update while switched off adds
    // none.
    EXPECT_EQ(device->listenerUpdates, 11);
}

}  // namespace
