// Mesh buffers on a real Direct3D 9 device: sizes from the vertex layout, the bytes as written.
#include "../MeshTestSupport.h"
#include "render/CD3D.h"
#include "support/win32/BareDevice.h"

#include <gtest/gtest.h>

#include <d3d9.h>
#include <windows.h>

#include <cstring>

namespace {

// Copies one generated mesh into managed Direct3D 9 vertex and index buffers and reads them back,
// checking sizes, formats and contents. The fixture opens the device first, so the buffer calls in
// the test body have one to work with. Each buffer is described, locked, compared and unlocked
// before both are released.
class MeshBuffersDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body.
        ASSERT_NE(bare.device, nullptr) << "no Direct3D device on this display";
        device = bare.device;
    }

    PixelTest::BareDevice bare;
    IDirect3DDevice9* device = nullptr;
};

}  // namespace

TEST_F(MeshBuffersDeviceTest, BuffersHoldTheMeshInUseWithTheLayoutsStride) {
    TestMesh mesh(VertexFormat::mesh, "Room");
    mesh.addBox(vec3d(0, 0, 8), vec3d(0, 0, -1), vec3d(0, 1, 0), vec2d(13, 10), 0.0f, 3, 1, 1);
    IDirect3DVertexBuffer9* vertices = mesh.createVertexBuffer(D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED);
    IDirect3DIndexBuffer9* indices = mesh.createIndexBuffer(D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED);
    ASSERT_NE(vertices, nullptr);
    ASSERT_NE(indices, nullptr);

    D3DVERTEXBUFFER_DESC vd;
    vertices->GetDesc(&vd);
    // Four vertices of 32 bytes: 3 position floats, 3 normal and 2 texture, which FVF 0x112 (XYZ,
    // NORMAL, TEX1) describes.
    EXPECT_EQ(vd.Size, 128u);
    EXPECT_EQ(vd.FVF, 0x112u);
    EXPECT_EQ(vd.Pool, D3DPOOL_MANAGED);
    void* bytes = nullptr;
    ASSERT_TRUE(SUCCEEDED(vertices->Lock(0, 0, &bytes, D3DLOCK_READONLY)));
    float expected[32];
    mesh.copyVertices(expected);
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof(expected)), 0);
    // With 8 floats to a vertex, element 8 starts vertex 1; 13 / 2 = 6.5.
    EXPECT_EQ(static_cast<float*>(bytes)[8], 6.5f);  // vertex 1: x = +width / 2
    vertices->Unlock();

    D3DINDEXBUFFER_DESC id;
    indices->GetDesc(&id);
    // Two triangles: 6 indices of 2 bytes, the last one naming vertex 3.
    EXPECT_EQ(id.Size, 12u);
    EXPECT_EQ(id.Format, D3DFMT_INDEX16);
    ASSERT_TRUE(SUCCEEDED(indices->Lock(0, 0, &bytes, D3DLOCK_READONLY)));
    EXPECT_EQ(static_cast<short*>(bytes)[5], 3);
    indices->Unlock();
    vertices->Release();
    indices->Release();

    // An empty mesh gets no buffers.
    TestMesh empty(VertexFormat::mesh, "Empty");
    EXPECT_EQ(empty.createVertexBuffer(D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED), nullptr);
    EXPECT_EQ(empty.createIndexBuffer(D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED), nullptr);
}
