// The particle buffers through fake device calls: the start trace, a failing vertex buffer, the
// device-reset handling and the swarm list. Native only: the fake buffers are bare addresses,
// which the Windows build would try to release.
#include "scenery/ParticleSwarm.h"

#include "base/LogCapture.h"
#include "render/DefaultPool.h"
#include "scenery/ParticleDevice.h"

#include <gtest/gtest.h>

namespace {

// Runs the particle buffer code without Direct3D: a Recorder passes each device call to a
// recording function, which notes the arguments in one shared FakeDevice and answers with a fixed
// address or a failure. A test sets the results it wants in that state before init, then compares
// the recorded arguments, the log text and the static buffer getters. SetUp has to clear the state
// and install the recorder first, and TearDown frees the swarms and buffers before it takes the
// recorder away.
struct FakeDevice {
    // An HRESULT held as long. Where long has 64 bits, 0x8876017C is a positive number, so
    // recordVertexBuffer narrows it to 32 bits before it tests the sign.
    long vertexResult = 0;
    int vertexCalls = 0;
    int indexCalls = 0;
    bool indexFails = false;
    // The pool starts at 99 because the expected pool is 0; a zero start would hide a call that
    // was never recorded.
    uint32_t length = 0, usage = 0, format = 0, pool = 99;
    int copies = 0;
    int pattern[6] = {};
};

FakeDevice& fake() {
    static FakeDevice device;
    return device;
}

// Distinct non-null addresses; the native build never calls into them.
IDirect3DVertexBuffer9* fakeVertexBuffer() { return reinterpret_cast<IDirect3DVertexBuffer9*>(0x1000); }
IDirect3DIndexBuffer9* fakeIndexBuffer() { return reinterpret_cast<IDirect3DIndexBuffer9*>(0x2000); }

long recordVertexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool, IDirect3DVertexBuffer9** out) {
    FakeDevice& d = fake();
    ++d.vertexCalls;
    d.length = length;
    d.usage = usage;
    d.format = format;
    d.pool = pool;
    *out = static_cast<int32_t>(d.vertexResult) < 0 ? nullptr : fakeVertexBuffer();
    return d.vertexResult;
}

IDirect3DIndexBuffer9* recordIndexBuffer(Array<int16_t>& pattern, int copies) {
    FakeDevice& d = fake();
    ++d.indexCalls;
    d.copies = copies;
    // Stops at the shorter of six entries and the pattern's size, so a short pattern leaves zeros
    // instead of being read past its end.
    for (int k = 0; k < 6 && k < pattern.getSize(); ++k) d.pattern[k] = pattern[k];
    return d.indexFails ? nullptr : fakeIndexBuffer();
}

// Hands the particle buffers' device calls to the recording functions above.
struct Recorder : ParticleDevice {
    long createVertexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                            IDirect3DVertexBuffer9** out) override {
        return recordVertexBuffer(length, usage, format, pool, out);
    }
    IDirect3DIndexBuffer9* createRepeatedIndexBuffer(Array<int16_t>& pattern, int copies) override {
        return recordIndexBuffer(pattern, copies);
    }
};

class ParticleSwarmTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The device is a static that outlives each test, so counts and forced failures of the
        // test before must be wiped here.
        fake() = FakeDevice();
        ParticleDevice::use(&recorder);
    }
    void TearDown() override {
        ParticleSwarm::freeAll();
        // The recorder is a member of the fixture and dies with it, so the pointer to it must not
        // stay installed.
        ParticleDevice::use(nullptr);
    }
    Recorder recorder;
};

}  // namespace

TEST_F(ParticleSwarmTest, BothBuffersMade) {
    LogCapture log;
    const int depth = Log::getDepth();
    ParticleSwarm::init();
    EXPECT_TRUE(log.contains("|ParticleSwarm::init()\n"));
    EXPECT_TRUE(log.contains("|-> DVB: OK\n"));
    EXPECT_TRUE(log.contains("|-> IB: OK\n"));
    // The log nesting must be back where it was; a level left open by init would indent everything
    // logged later.
    EXPECT_EQ(Log::getDepth(), depth);
    // 4096 vertices of 24 bytes: 12 for the position, 4 for the diffuse colour and 8 for one pair
    // of texture coordinates, 98304 bytes in all.
    EXPECT_EQ(fake().length, 4096u * 24u);
    EXPECT_EQ(fake().usage, 0x208u);
    EXPECT_EQ(fake().format, 0x142u);
    EXPECT_EQ(fake().pool, 0u);
    // Each copy of the pattern draws one quad from four vertices, so 4096 / 4 = 1024 copies use
    // the whole vertex buffer.
    EXPECT_EQ(fake().copies, 1024);
    const int expected[6] = {0, 1, 2, 2, 3, 0};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(fake().pattern[k], expected[k]);
    EXPECT_EQ(ParticleSwarm::vertexBuffer(), fakeVertexBuffer());
    EXPECT_EQ(ParticleSwarm::indexBuffer(), fakeIndexBuffer());
}

TEST_F(ParticleSwarmTest, FailingVertexBufferEndsBeforeTheIndexBuffer) {
    LogCapture log;
    const int depth = Log::getDepth();
    fake().vertexResult = static_cast<long>(0x8876017Cu);  // D3DERR_OUTOFVIDEOMEMORY
    ParticleSwarm::init();
    EXPECT_TRUE(log.contains("|->Error: DVB could not be initialized!\n"));
    EXPECT_FALSE(log.contains("DVB: OK"));
    // Has to be checked before the second init below, which logs an IB line into the same capture.
    EXPECT_FALSE(log.contains("IB"));
    EXPECT_EQ(fake().indexCalls, 0);
    EXPECT_EQ(ParticleSwarm::vertexBuffer(), nullptr);
    EXPECT_EQ(Log::getDepth(), depth);

    fake().vertexResult = 0;
    fake().indexFails = true;
    ParticleSwarm::init();
    EXPECT_TRUE(log.contains("|->Error: IB could not be initialized!\n"));
    EXPECT_EQ(Log::getDepth(), depth);
}

TEST_F(ParticleSwarmTest, DeviceResetMakesOnlyTheVertexBufferAgain) {
    ParticleSwarm::init();
    ASSERT_EQ(fake().vertexCalls, 1);
    DefaultPool::releaseAll();
    EXPECT_EQ(ParticleSwarm::vertexBuffer(), nullptr);
    EXPECT_EQ(ParticleSwarm::indexBuffer(), fakeIndexBuffer());
    EXPECT_EQ(DefaultPool::liveCount(), 0);
    EXPECT_EQ(DefaultPool::recreateAll(false), 0);
    EXPECT_EQ(fake().vertexCalls, 2);
    EXPECT_EQ(fake().indexCalls, 1);
    EXPECT_EQ(ParticleSwarm::vertexBuffer(), fakeVertexBuffer());

    // After the shutdown a reset has nothing of the particles to make.
    const int registered = DefaultPool::getCount();
    // The registration outlives releaseAll, which is how recreateAll finds the buffer again; only
    // freeAll takes it out, so the count drops by one here.
    ParticleSwarm::freeAll();
    EXPECT_EQ(DefaultPool::getCount(), registered - 1);
    EXPECT_EQ(ParticleSwarm::vertexBuffer(), nullptr);
    EXPECT_EQ(ParticleSwarm::indexBuffer(), nullptr);
    ParticleSwarm::freeAll();
}

TEST_F(ParticleSwarmTest, SwarmListOwnership) {
    ParticleSwarm* owned = new ParticleSwarm(true);
    ParticleSwarm* kept = new ParticleSwarm(false);
    ParticleSwarm* gone = new ParticleSwarm(false);
    EXPECT_EQ(ParticleSwarm::swarms().getCount(), 3);
    delete gone;  // leaves the list itself
    EXPECT_EQ(ParticleSwarm::swarms().getCount(), 2);
    ParticleSwarm::freeAll();  // deletes the owned one, lets go of the other
    EXPECT_EQ(ParticleSwarm::swarms().getCount(), 0);
    // A null node shows that the surviving swarm is no longer linked, so it can be deleted on its
    // own after the list has let it go.
    EXPECT_EQ(kept->node, nullptr);
    delete kept;
    (void)owned;

    // The pointer is not kept, because clearList deletes even a swarm that freeAll would only let
    // go of.
    new ParticleSwarm(false);
    ParticleSwarm::clearList();  // at exit every swarm goes
    EXPECT_EQ(ParticleSwarm::swarms().getCount(), 0);
}
