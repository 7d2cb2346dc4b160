// Sound objects on the fake device with their real threads: playing to the end, pausing and
// resuming, the volume mapping, streaming refills, switching sound off, and the 3D controls.
#include "AudioTestSupport.h"
#include "OggTone.h"
#include "audio/Sound2D.h"
#include "audio/Sound3D.h"
#include "audio/SoundData.h"

#include <cmath>
#include <memory>

using namespace audiotest;

namespace {

// Expected attenuation for a volume from 0 to 1. The cast cuts the product before 10000 is taken
// off: 0.25 gives 5000 - 10000 = -5000, and 0.5 gives 7071 - 10000 = -2929.
int32_t attenuationOf(float volume) { return int32_t(10000.0f * std::sqrt(volume)) - 10000; }

class SoundObjects : public FakeAudio {
protected:
    // Makes data from a short mono sound with plain 2D buffers and a pool of duplicates: how many
    // exist at first, how many there may be, and by how many the pool grows. The tests use the
    // returned pointer without deleting it.
    Audio::SoundData* staticData(const char* name, int initial = 0, int maximum = 2, int step = 1) {
        SoundDef def = definition(simpleWav(1, 22050, 2510), name);
        return Audio::SoundData::get(def, initial, maximum, step)->setupBuffers(false);
    }
    static FakeBuffer* bufferOf(std::vector<std::unique_ptr<FakeBuffer>>& all, size_t i) { return all[i].get(); }
    // Searches from the newest buffer back, under the device's mutex because sound threads use the
    // device too. With several buffers playing, the one created last wins, not the one started
    // last. Returns null when nothing plays; the device keeps ownership.
    FakeBuffer* lastPlaying() {
        std::lock_guard<std::mutex> g(device->mutex);
        for (auto it = device->buffers.rbegin(); it != device->buffers.rend(); ++it)
            if ((*it)->isPlaying()) return it->get();
        return nullptr;
    }
};

TEST_F(SoundObjects, OneShotPlaysToItsEndAndReturnsToItsPool) {
    Audio::SoundData* data = staticData("shot", 4, 4, 4);
    ASSERT_EQ(data->getIdleCount(), 4);
    // Taken before create(), which itself uses up a free object if there is one.
    const int freeBefore = Audio::Sound2D::getFreeCount();
    Audio::Sound2D* shot = Audio::Sound2D::create();
    shot->init(data);
    shot->setAutoRecycle(true);
    shot->setVolume(0.25f);
    shot->play(false);
    EXPECT_EQ(shot->getState(), Audio::SoundInterface::playing);
    EXPECT_EQ(data->getIdleCount(), 3);
    FakeBuffer* b = lastPlaying();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->attenuation, -5000);
    EXPECT_EQ(b->status, Audio::Buffer::statusPlaying);  // not looping
    // A sound held whole in its buffer needs no notification on the way; the stop alone wakes its
    // thread.
    EXPECT_EQ(b->notifications, std::vector<uint32_t>{Audio::Buffer::offsetStop});

    // From here the sound's own thread does the work, so the results below are waited for instead
    // of checked at once.
    b->finish();
    EXPECT_TRUE(waitFor([&] { return shot->getState() == Audio::SoundInterface::stopped && !shot->hasBuffer(); }));
    // With an empty free list, create() took a fresh object and its return makes the count 1.
    // Otherwise it took a free one and its return restores the old count.
    EXPECT_TRUE(waitFor([&] { return Audio::Sound2D::getFreeCount() == freeBefore + (freeBefore == 0 ? 1 : 0); }));
    EXPECT_EQ(data->getIdleCount(), 4);
    EXPECT_EQ(b->released, 0);  // pooled again, not released
}

TEST_F(SoundObjects, VolumeMappingAndAudibleThreshold) {
    Audio::SoundData* data = staticData("volume");
    Audio::Sound2D sound(data);
    sound.play(true);
    FakeBuffer* b = lastPlaying();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->status, Audio::Buffer::statusPlaying | Audio::Buffer::statusLooping);
    const struct {
        float volume;
        int32_t attenuation;
    } table[] = {{1.0f, 0}, {0.25f, -5000}, {0.0f, -10000}, {2.0f, 0}, {-1.0f, -10000}, {0.5f, -2929}};
    for (auto row : table) {
        sound.setVolume(row.volume);
        // At or below this threshold the sound is paused and has no playing buffer to compare. The
        // next louder row then has to get a buffer again, which may be another duplicate, so b is
        // looked up anew.
        if (row.volume > 0.0125f) {
            EXPECT_TRUE(waitFor([&] { return sound.hasBuffer(); }));
            b = lastPlaying();
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->attenuation, row.attenuation) << row.volume;
        }
    }
    sound.setVolume(0.0126f);
    EXPECT_EQ(sound.getState(), Audio::SoundInterface::playing);
    // The threshold itself already counts as inaudible: 0.0125 pauses the loop and 0.0126 resumes
    // it. The state changes inside setVolume(), so no wait is needed.
    sound.setVolume(0.0125f);
    EXPECT_EQ(sound.getState(), Audio::SoundInterface::pending);
    sound.setVolume(0.0126f);
    EXPECT_EQ(sound.getState(), Audio::SoundInterface::playing);
}

TEST_F(SoundObjects, PausedLoopResumesAtItsCursorInAnotherDuplicate) {
    Audio::SoundData* data = staticData("loop");
    Audio::Sound2D sound(data);
    sound.play(true);
    FakeBuffer* first = lastPlaying();
    ASSERT_NE(first, nullptr);
    // Puts the play cursor at 1234, the position the sound has to remember once it has given this
    // buffer away.
    first->reach(1234, 0);
    sound.setVolume(0.01f);
    EXPECT_EQ(sound.getState(), Audio::SoundInterface::pending);
    // The stop wakes the thread, which gives the paused buffer back.
    EXPECT_TRUE(waitFor([&] { return !sound.hasBuffer(); }));
    EXPECT_EQ(data->getIdleCount(), 1);
    // With the idle duplicate taken and a maximum of 2, resuming has to create a second one. The
    // start cursor found there can then only come from the sound, not from the old buffer.
    Audio::Buffer* held = data->acquire();  // someone else takes that duplicate
    sound.setVolume(0.8f);
    EXPECT_EQ(sound.getState(), Audio::SoundInterface::playing);
    FakeBuffer* second = lastPlaying();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->startCursor, 1234u);
    // The new duplicate must get the volume as well: sqrt(0.8) is 0.8944, so 8944 - 10000 = -1056.
    EXPECT_EQ(second->attenuation, attenuationOf(0.8f));
    data->release(held);
}

TEST_F(SoundObjects, PauseAndResumeRacingTheThreadLeaveNoBufferWithoutOwner) {
    Audio::SoundData* data = staticData("race", 0, 2, 1);
    Audio::Sound2D sound(data);
    sound.play(true);
    // Pauses and resumes without waiting, so a resume can meet the thread while it is still giving
    // back the buffer of the pause before. The last pass, i = 2999, leaves the volume at 1, hence
    // the extra pause after the loop.
    for (int i = 0; i < 3000; ++i) sound.setVolume(i % 2 ? 1.0f : 0.0f);
    sound.setVolume(0.0f);
    EXPECT_TRUE(waitFor([&] { return !sound.hasBuffer(); }));
    EXPECT_EQ(device->buffersPlaying(), 0);
    // Equal counts mean that no duplicate was lost on the way; a lost one would stay out of the
    // idle list for good.
    EXPECT_EQ(data->getIdleCount(), data->getDuplicateCount());
    sound.setVolume(1.0f);
    EXPECT_EQ(device->buffersPlaying(), 1);
}

// Copies one half, 0x40000 bytes, of a streaming buffer; half is 0 or 1. It takes no lock, so call
// it when the sound's thread is not filling that half, such as after its wake-up was counted.
std::vector<unsigned char> halfOf(FakeBuffer* b, int half) {
    return std::vector<unsigned char>(b->memory->begin() + half * 0x40000, b->memory->begin() + (half + 1) * 0x40000);
}

TEST_F(SoundObjects, StreamRefillsItsHalvesInOrderAndPlaysItsLastHalf) {
    // 0xC1000 is 3 * 0x40000 + 0x1000, so the fourth half holds just 4096 bytes of sound.
    const int bytes = 0xC1000;  // three halves and a bit
    SoundDef def = definition(simpleWav(1, 44100, bytes), "stream");
    Audio::SoundData* data = Audio::SoundData::get(def, 0, 1, 1)->setupBuffers(false);
    const auto ramp = rampData(bytes);
    // Compares a half with the data from byte offset from on, with zeros where the data has run
    // out. For from = 0xC0000, n is 0x1000 and the other 0x3F000 bytes must be silent. from must
    // not lie beyond the end of the data.
    auto expectHalf = [&](FakeBuffer* b, int half, int from) {
        std::vector<unsigned char> want(0x40000, 0);
        int n = std::min(0x40000, bytes - from);
        std::copy(ramp.begin() + from, ramp.begin() + from + n, want.begin());
        EXPECT_TRUE(halfOf(b, half) == want) << "half " << half << " from " << from;
    };
    Audio::Sound2D sound(data);
    sound.play(false);
    ASSERT_EQ(sound.getState(), Audio::SoundInterface::playing);
    FakeBuffer* b = lastPlaying();
    ASSERT_NE(b, nullptr);
    // The buffer loops although the sound does not: its two halves are refilled in turn, and the
    // sound's thread decides when the end is reached.
    EXPECT_EQ(b->status, Audio::Buffer::statusPlaying | Audio::Buffer::statusLooping);
    // The first two offsets are the last bytes of the halves, so each wakes the thread when a half
    // has been played through.
    EXPECT_EQ(b->notifications, (std::vector<uint32_t>{0x3FFFF, 0x7FFFF, Audio::Buffer::offsetStop}));
    expectHalf(b, 0, 0);
    expectHalf(b, 1, 0x40000);

    // A move of the play cursor and the refill it must cause. With the cursor at 0x40010, half 1
    // is playing and half 0 is free for the data from 0x80000; at 0x10 it is the other way round,
    // with the data from 0xC0000.
    struct Crossing {
        uint32_t cursor, passed;
        int refilledHalf, from;
    } crossings[] = {{0x40010, 0x3FFFF, 0, 0x80000}, {0x10, 0x7FFFF, 1, 0xC0000}};
    for (const Crossing& c : crossings) {
        // Read before the cursor moves; read afterwards, it could already include the wake-up that
        // is waited for.
        const int before = sound.getWakeUpCount();
        b->reach(c.cursor, c.passed);
        ASSERT_TRUE(waitFor([&] { return sound.getWakeUpCount() > before; }));
        EXPECT_EQ(sound.getHalfPosition(c.refilledHalf), c.from);
        expectHalf(b, c.refilledHalf, c.from);
    }
    // The last, partial half plays to its end; the next change of half ends the sound.
    int before = sound.getWakeUpCount();
    // The cursor enters half 1, which holds the last 4096 bytes. No data is left for half 0, so it
    // is filled with silence while the sound goes on.
    b->reach(0x40010, 0x3FFFF);
    ASSERT_TRUE(waitFor([&] { return sound.getWakeUpCount() > before; }));
    EXPECT_EQ(sound.getState(), Audio::SoundInterface::playing);
    EXPECT_TRUE(b->isPlaying());
    EXPECT_TRUE(halfOf(b, 0) == std::vector<unsigned char>(0x40000, 0));  // nothing stale after the end
    b->reach(0x10, 0x7FFFF);
    EXPECT_TRUE(waitFor([&] { return sound.getState() == Audio::SoundInterface::stopped && !sound.hasBuffer(); }));
    // A streaming buffer is released at the end, unlike the duplicates of a static sound, which go
    // back to their pool.
    EXPECT_EQ(b->released, 1);
    // Played again, the stream starts from its beginning.
    sound.play(false);
    FakeBuffer* again = lastPlaying();
    ASSERT_NE(again, nullptr);
    expectHalf(again, 0, 0);
}

TEST_F(SoundObjects, OggStreamSecondHalfStartsWhereTheFirstEnded) {
    // 0x40000 + 40000 samples of two bytes each: both halves are filled at the start and 80000
    // bytes are left for one refill.
    const int frames = 0x80000 / 2 + 40000;  // mono: more than one streaming buffer
    const auto ogg = oggTone(1, 22050, frames);
    SoundDef reference = definition(ogg, "reference", 2);
    // Decodes the same tone in one go as the reference. Any sample lost or repeated where one half
    // ends and the next begins shows as a difference from it.
    Audio::SoundData whole(reference, 1, 0, 1);
    std::vector<unsigned char> pcm(whole.getDataLength());
    ASSERT_EQ(whole.readPCM(int(pcm.size()), pcm.data(), false), int(pcm.size()));

    SoundDef def = definition(ogg, "ogg stream", 2);
    Audio::SoundData* data = Audio::SoundData::get(def, 0, 1, 1)->setupBuffers(false);
    ASSERT_TRUE(data->isStreaming());
    Audio::Sound2D sound(data);
    sound.play(false);
    FakeBuffer* b = lastPlaying();
    ASSERT_NE(b, nullptr);
    // Position 0x20000 in samples is byte 0x40000 of the decoded mono data, which is where half 1
    // has to start.
    EXPECT_EQ(sound.getHalfPosition(1), 0x40000 / 2);  // samples, not bytes
    EXPECT_TRUE(halfOf(b, 0) == std::vector<unsigned char>(pcm.begin(), pcm.begin() + 0x40000));
    EXPECT_TRUE(halfOf(b, 1) == std::vector<unsigned char>(pcm.begin() + 0x40000, pcm.begin() + 0x80000));
    const int before = sound.getWakeUpCount();
    b->reach(0x40010, 0x3FFFF);
    ASSERT_TRUE(waitFor([&] { return sound.getWakeUpCount() > before; }));
    EXPECT_EQ(sound.getHalfPosition(0), 0x80000 / 2);
    std::vector<unsigned char> want(0x40000, 0);
    std::copy(pcm.begin() + 0x80000, pcm.end(), want.begin());
    EXPECT_TRUE(halfOf(b, 0) == want);
}

TEST_F(SoundObjects, SwitchingSoundOffStopsEverythingAndStrandsNothing) {
    Audio::SoundData* data = staticData("off", 8, 8, 8);
    Audio::Sound2D owned(data);
    owned.play(true);
    // The loop below makes 100 one-shots, five a round. This count may still be 0 if none was made
    // before, so the check at the end allows for one block.
    const int blocks = Audio::Sound2D::getBlockCount();
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 4; ++i) {
            Audio::Sound2D* shot = Audio::Sound2D::create();
            shot->init(data);
            shot->setAutoRecycle(true);
            shot->play(false);
        }
        // The switch-off of the round before left this loop pending; an audible volume makes sure
        // it plays again. With the four one-shots that makes five buffers.
        owned.setVolume(1.0f);
        EXPECT_EQ(device->buffersPlaying(), 5);
        Audio::get().setEnabled(false);
        // Checked without waiting: everything must have stopped by the time setEnabled() returns.
        // The loop ends up pending, not stopped, so that it can go on later.
        EXPECT_EQ(device->buffersPlaying(), 0);
        EXPECT_EQ(owned.getState(), Audio::SoundInterface::pending);
        // While off nothing starts, and a one-shot goes straight back.
        owned.setVolume(0.9f);
        Audio::Sound2D* late = Audio::Sound2D::create();
        late->init(data);
        late->setAutoRecycle(true);
        late->play(false);
        EXPECT_EQ(device->buffersPlaying(), 0);
        Audio::get().setEnabled(true);
    }
    // Every one-shot came back: the pool did not grow past its first block.
    EXPECT_LE(Audio::Sound2D::getBlockCount(), std::max(blocks, 1));
    // The loop may or may not hold one of the 8 duplicates at this point, so 7 or 8 idle ones are
    // right. The threads give them back in their own time, hence the wait.
    EXPECT_TRUE(waitFor([&] { return data->getIdleCount() == 8 - (owned.hasBuffer() ? 1 : 0); }));
}

// Every icon has a looping sliding sound that stays silent until the icon slides: a sound that
// never became audible has no thread of its own.
TEST_F(SoundObjects, AThreadStartsOnlyWithTheFirstAudiblePlay) {
    Audio::SoundData* data = staticData("quiet", 0, 4, 1);
    const int threadsBefore = Audio::SoundInterface::getRunningThreads();
    std::vector<std::unique_ptr<Audio::Sound3D>> quiet;
    for (int i = 0; i < 20; ++i) {
        quiet.push_back(std::make_unique<Audio::Sound3D>(data));
        quiet.back()->setVolume(0.0f);
        quiet.back()->play(true);
    }
    EXPECT_EQ(Audio::SoundInterface::getRunningThreads(), threadsBefore);
    quiet[3]->setVolume(0.5f);
    EXPECT_EQ(quiet[3]->getState(), Audio::SoundInterface::playing);
    EXPECT_TRUE(waitFor([&] { return Audio::SoundInterface::getRunningThreads() == threadsBefore + 1; }));
    quiet.clear();
    EXPECT_TRUE(waitFor([&] { return Audio::SoundInterface::getRunningThreads() == threadsBefore; }));
}

TEST_F(SoundObjects, FreeReleasesEverySoundAndEndsThePooledThreads) {
    Audio::SoundData* data = staticData("free", 4, 4, 4);
    const int threadsBefore = Audio::SoundInterface::getRunningThreads();
    auto owned = std::make_unique<Audio::Sound3D>(data);
    owned->play(true);
    Audio::Sound3D* shot = Audio::Sound3D::create();
    shot->init(data);
    shot->play(false);
    // Waits for both threads to run; otherwise the later drop to one thread could be seen before
    // the second had even started.
    EXPECT_TRUE(waitFor([&] { return Audio::SoundInterface::getRunningThreads() >= threadsBefore + 2; }));
    Audio::get().free();
    EXPECT_FALSE(Audio::get().isEnabled());
    // Only the owned object is left, without its data; its thread ends when it is deleted.
    EXPECT_TRUE(waitFor([] { return Audio::SoundInterface::getRunningThreads() == 1; }));
    // free() has deleted the data, so an owned sound that outlives it must have dropped its
    // pointer. Playing it then leaves it stopped.
    EXPECT_EQ(owned->getSoundData(), nullptr);
    owned->play(true);
    EXPECT_EQ(owned->getState(), Audio::SoundInterface::stopped);
    owned.reset();
    EXPECT_TRUE(waitFor([] { return Audio::SoundInterface::getRunningThreads() == 0; }));
}

TEST_F(SoundObjects, Sound3DRangeAndPositions) {
    SoundDef def = definition(simpleWav(1, 22050, 2510), "3d");
    Audio::SoundData* data = Audio::SoundData::get(def, 0, 2, 1)->setupBuffers(true);
    Audio::Sound3D follower(data);
    follower.setRange(10000.0f);
    EXPECT_NEAR(follower.getMinDistance(), 2.512f, 0.001f);
    EXPECT_EQ(follower.getMaxDistance(), 10000.0f);
    vec3d where(1, 2, 3);
    // attachPosition() keeps the address, so where has to stay alive while the sound is updated;
    // placeAt() further down takes a copy.
    follower.attachPosition(&where);
    follower.play(true);
    FakeBuffer* b = lastPlaying();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->controls3D.size(), 1u);
    FakeBuffer3D* controls = b->controls3D[0].get();
    EXPECT_NEAR(controls->minDistance, 2.512f, 0.001f);
    EXPECT_EQ(controls->maxDistance, 10000.0f);
    EXPECT_EQ(controls->position.z, 3.0f);

    Audio::Sound3D copy(data);
    copy.placeAt(where);
    copy.play(true);
    // The pool starts empty and grows by one, so the second sound's duplicate is the newest buffer
    // and lastPlaying() finds that one.
    FakeBuffer3D* copyControls = lastPlaying()->controls3D[0].get();
    where.set(7, 8, 9);
    // The changed position reaches the buffer through this call, which also sets the listener's
    // position, direction and up vector.
    Audio::get().update(vec3d(0, 0, -5), vec3d(0, 0, 1), vec3d(0, -1, 0));
    EXPECT_EQ(controls->position.x, 7.0f);      // follows the owner's position
    EXPECT_EQ(copyControls->position.x, 1.0f);  // keeps its copy
    EXPECT_EQ(device->listenerPosition.z, -5.0f);
    EXPECT_EQ(device->listenerUp.y, -1.0f);

    follower.setVolume(0.0f);
    EXPECT_TRUE(waitFor([&] { return !follower.hasBuffer(); }));
    // Giving the duplicate back also releases its 3D control, exactly once.
    EXPECT_EQ(controls->released, 1);
}

TEST_F(SoundObjects, FrequencyNeedsBuffersMadeWithItsControl) {
    for (bool control : {false, true}) {
        SoundDef def = definition(simpleWav(1, 22050, 2510), control ? "pitched" : "fixed");
        Audio::SoundData* data = Audio::SoundData::get(def, 0, 2, 1)->setupBuffers(false, control);
        Audio::Sound2D sound(data);
        // There is no buffer yet, so the factor is kept until play() sets one up. 2 * 22050 gives
        // 44100, and 0.5 later gives 11025; without the control the buffer's frequency stays
        // untouched at 0.
        sound.setFrequency(2.0f);
        sound.play(true);
        FakeBuffer* b = lastPlaying();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->frequency, control ? 44100u : 0u);  // applied when the buffer is set up
        sound.setFrequency(0.5f);
        EXPECT_EQ(b->frequency, control ? 11025u : 0u);
        sound.setVolume(0.0f);
    }
}

TEST_F(SoundObjects, StereoDataGetsNo3DBuffer) {
    SoundDef def = definition(simpleWav(2, 22050, 2512), "stereo 3d");
    Audio::SoundData* data = Audio::SoundData::get(def, 0, 2, 1)->setupBuffers(true);
    Audio::Sound3D sound(data);
    sound.play(true);
    // A loop that gets no buffer stays pending and may try again. The one-shot below has nothing
    // to wait for, so it stops and goes back to its pool within play().
    EXPECT_EQ(sound.getState(), Audio::SoundInterface::pending);
    EXPECT_FALSE(sound.hasBuffer());
    const int freeBefore = Audio::Sound3D::getFreeCount();
    Audio::Sound3D* shot = Audio::Sound3D::create();
    shot->init(data);
    shot->setAutoRecycle(true);
    shot->play(false);
    EXPECT_EQ(shot->getState(), Audio::SoundInterface::stopped);
    EXPECT_EQ(Audio::Sound3D::getFreeCount(), freeBefore == 0 ? 1 : freeBefore);
}

}  // namespace
