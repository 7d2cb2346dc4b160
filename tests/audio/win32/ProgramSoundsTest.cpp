// The program's own contact sounds, read from the built program's resources and set up on
// DirectSound as the desktop blocks use them: the short impact sound in memory with its pool of
// 32 duplicates, the long sliding sound read from its resource with a pool growing to 2.
#include "audio/Audio.h"
#include "audio/Device.h"
#include "audio/SoundData.h"
#include "base/Resource.h"
#include "ResourceIds.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

namespace {

class ProgramSounds : public ::testing::Test {
protected:
    void SetUp() override {
        module = LoadLibraryExA(VELDANA_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr) << "cannot load " << VELDANA_EXE;
        Resource::setModule(module);
        window = CreateWindowA("STATIC", "sounds", 0, 0, 0, 16, 16, nullptr, nullptr, nullptr, nullptr);
        Audio::get().free();
        Audio::DeviceOpener::use(nullptr);
        Audio::get().init(16, window, 1, DSSCL_PRIORITY, 44100);
        ASSERT_TRUE(Audio::get().has3DListener());
    }
    void TearDown() override {
        Audio::get().free();
        if (window) DestroyWindow(window);
        Resource::setModule(nullptr);
        if (module) FreeLibrary(module);
    }
    HMODULE module = nullptr;
    HWND window = nullptr;
};

TEST_F(ProgramSounds, ImpactAndSlidingSoundsGetTheirBuffers) {
    SoundDef hitDef = SoundDef::fromResource(IDR_SOUND_ICON_HIT, 1, "Icon_Hit");
    Audio::SoundData* hit = Audio::SoundData::get(hitDef, 32, 32, 32)->setupBuffers(true);
    ASSERT_EQ(hit->getKind(), 1);
    EXPECT_EQ(hit->getFormat().channels, 1);
    EXPECT_EQ(hit->getFormat().samplesPerSec, 22050u);
    EXPECT_EQ(hit->getFormat().bitsPerSample, 16);
    EXPECT_EQ(hit->getDataLength(), 2510);
    EXPECT_TRUE(hit->isInMemory());
    EXPECT_EQ(hit->getDescription().bufferBytes, 2510u + 256u);
    EXPECT_EQ(hit->getDuplicateCount(), 32);
    EXPECT_EQ(hit->getIdleCount(), 32);

    SoundDef dragDef = SoundDef::fromResource(IDR_SOUND_ICON_DRAGGING, 1, "Icon_Dragging");
    Audio::SoundData* drag = Audio::SoundData::get(dragDef, 0, 2, 1)->setupBuffers(true);
    ASSERT_EQ(drag->getKind(), 1);
    EXPECT_EQ(drag->getFormat().channels, 1);  // it plays as a 3D sound
    EXPECT_EQ(drag->getFormat().samplesPerSec, 44100u);
    EXPECT_EQ(drag->getDataLength(), 313872);
    EXPECT_FALSE(drag->isInMemory());
    EXPECT_FALSE(drag->isStreaming());
    EXPECT_EQ(drag->getDuplicateCount(), 0);
    Audio::Buffer* first = drag->acquire();
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(drag->getDuplicateCount(), 1);
    Audio::Buffer* second = drag->acquire();
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(drag->acquire(), nullptr);
    EXPECT_EQ(drag->getDuplicateCount(), 2);
    // The data made it into the buffer: the master holds the resource's samples after the lead-in.
    void* p1 = nullptr;
    void* p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    Audio::Buffer* master = drag->getMaster();
    ASSERT_TRUE(master->lock(0, 313872 + 256, &p1, &n1, &p2, &n2));
    const unsigned char* bytes = static_cast<const unsigned char*>(p1);
    int loud = 0;
    for (uint32_t i = 256; i + 1 < n1; i += 2) loud += (bytes[i] | bytes[i + 1]) != 0;
    master->unlock(p1, n1, p2, n2);
    EXPECT_GT(loud, 1000);
    drag->release(first);
    drag->release(second);
    EXPECT_EQ(drag->getIdleCount(), 2);
}

}  // namespace
