// The particle buffers on a real Direct3D 9 device under Wine: what init makes, the repeated
// index content, a vertex buffer that cannot be made, and the release.
#include "scenery/ParticleSwarm.h"

#include "base/ArrayHeap.h"
#include "base/LogCapture.h"
#include "scenery/ParticleDevice.h"
#include "support/win32/BareDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the particle buffers on a real device: init makes them, their descriptions and index
// content are read back, and freeAll must return the device to its earlier reference count. Two
// helpers do the reading, one copying an index buffer into a vector and one asking for the
// device's reference count. A BareDevice has to exist before any buffer is made, and a replacement
// ParticleDevice is installed only around the one init that is meant to fail.
std::vector<uint16_t> readIndices(IDirect3DIndexBuffer9* buffer) {
    std::vector<uint16_t> out;
    D3DINDEXBUFFER_DESC desc;
    void* data = nullptr;
    // A null buffer, a failed description or a failed lock all give an empty vector, which then
    // fails the caller's comparison. Offset and size 0 lock the whole buffer.
    if (!buffer || FAILED(buffer->GetDesc(&desc)) || FAILED(buffer->Lock(0, 0, &data, D3DLOCK_READONLY))) return out;
    const uint16_t* indices = static_cast<const uint16_t*>(data);
    // The size is in bytes and an index takes two, so 12288 bytes give 6144 indices.
    out.assign(indices, indices + desc.Size / 2);
    buffer->Unlock();
    return out;
}

ULONG deviceReferences(IDirect3DDevice9* device) {
    // COM has no call that only reads the count, but Release returns what is left, so a matched
    // AddRef and Release give the present count unchanged.
    device->AddRef();
    return device->Release();
}

// A device out of video memory for the vertex buffer, counting the index buffers asked for.
struct FailingVertexBuffer : ParticleDevice {
    long createVertexBuffer(uint32_t, uint32_t, uint32_t, uint32_t, IDirect3DVertexBuffer9** out) override {
        *out = nullptr;
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    IDirect3DIndexBuffer9* createRepeatedIndexBuffer(Array<int16_t>& pattern, int copies) override {
        ++indexCalls;
        // Passes the call on to the real device, so an unwanted request would make a true buffer
        // as well as raise the count.
        return CD3D::get().createRepeatedIndexBuffer(pattern, copies);
    }
    int indexCalls = 0;
};

}  // namespace

TEST(ParticleDeviceTest, InitMakesBothBuffersAndFreeAllReleasesThem) {
    PixelTest::BareDevice device;
    ASSERT_NE(device.device, nullptr);
    const ULONG before = deviceReferences(device.device);
    LogCapture log;
    ParticleSwarm::init();
    EXPECT_TRUE(log.contains("|ParticleSwarm::init()\n"));
    EXPECT_TRUE(log.contains("|-> DVB: OK\n"));
    EXPECT_TRUE(log.contains("|-> IB: OK\n"));

    D3DVERTEXBUFFER_DESC vertexDesc;
    ASSERT_NE(ParticleSwarm::vertexBuffer(), nullptr);
    ASSERT_EQ(ParticleSwarm::vertexBuffer()->GetDesc(&vertexDesc), D3D_OK);
    EXPECT_EQ(vertexDesc.Size, 4096u * 24u);
    EXPECT_EQ(vertexDesc.FVF, DWORD(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1));
    EXPECT_EQ(vertexDesc.Usage, DWORD(D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY));
    EXPECT_EQ(vertexDesc.Pool, D3DPOOL_DEFAULT);

    D3DINDEXBUFFER_DESC indexDesc;
    ASSERT_NE(ParticleSwarm::indexBuffer(), nullptr);
    ASSERT_EQ(ParticleSwarm::indexBuffer()->GetDesc(&indexDesc), D3D_OK);
    EXPECT_EQ(indexDesc.Format, D3DFMT_INDEX16);
    EXPECT_EQ(indexDesc.Pool, D3DPOOL_MANAGED);
    const std::vector<uint16_t> indices = readIndices(ParticleSwarm::indexBuffer());
    ASSERT_EQ(indices.size(), 6u * 1024u);
    // Copy 1023 is the last one and starts at vertex 4 * 1023 = 4092; its highest index, 4095, is
    // the last of the 4096 vertices.
    const uint16_t last[6] = {4092, 4093, 4094, 4094, 4095, 4092};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(indices[6 * 1023 + k], last[k]);

    ParticleSwarm::freeAll();
    EXPECT_EQ(ParticleSwarm::vertexBuffer(), nullptr);
    EXPECT_EQ(ParticleSwarm::indexBuffer(), nullptr);
    // Resources hold references on their device, so a buffer left unreleased would show here as a
    // higher count.
    EXPECT_EQ(deviceReferences(device.device), before);
    ParticleSwarm::freeAll();
}

TEST(ParticleDeviceTest, RepeatedIndexContentForThreeCopies) {
    PixelTest::BareDevice device;
    ASSERT_NE(device.device, nullptr);
    ArrayHeap<int16_t> pattern(6);
    const int16_t quad[6] = {0, 1, 2, 2, 3, 0};
    for (int k = 0; k < 6; ++k) pattern[k] = quad[k];
    // Copy n adds 4 * n to every entry of this pattern, so the third copy turns 0, 1, 2, 2, 3, 0
    // into 8, 9, 10, 10, 11, 8.
    IDirect3DIndexBuffer9* buffer = CD3D::get().createRepeatedIndexBuffer(pattern, 3);
    const std::vector<uint16_t> expected = {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4, 8, 9, 10, 10, 11, 8};
    EXPECT_EQ(readIndices(buffer), expected);
    if (buffer) buffer->Release();
}

TEST(ParticleDeviceTest, FailingVertexBufferMakesNoIndexBuffer) {
    PixelTest::BareDevice device;
    ASSERT_NE(device.device, nullptr);
    LogCapture log;
    FailingVertexBuffer failing;
    ParticleDevice::use(&failing);
    ParticleSwarm::init();
    // The replacement is a local object, so it is uninstalled straight after init, before any
    // check and before it goes out of scope.
    ParticleDevice::use(nullptr);
    EXPECT_TRUE(log.contains("|->Error: DVB could not be initialized!\n"));
    EXPECT_FALSE(log.contains("DVB: OK"));
    EXPECT_EQ(failing.indexCalls, 0);
    EXPECT_EQ(ParticleSwarm::vertexBuffer(), nullptr);
    EXPECT_EQ(ParticleSwarm::indexBuffer(), nullptr);
    ParticleSwarm::freeAll();
}
