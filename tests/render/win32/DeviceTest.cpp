// The device wrapper on a real Direct3D 9 device (Wine on a virtual display): start-up, the
// default pool target, read-back, reset after a window size change, the bounded reset while a
// default-pool object is alive, and shutdown.
#include "render/CD3D.h"

#include "base/LogCapture.h"
#include "base/ArrayHeap.h"
#include "base/Color.h"
#include "base/OrientedBox.h"
#include "base/polygon3d.h"
#include "render/Camera.h"
#include "render/DefaultPool.h"
#include "render/RenderBackend.h"
#include "render/RenderTexture.h"
#include "support/win32/PixelTest.h"

#include <gtest/gtest.h>

#include <d3d9.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// SetWindowPos takes the outer size, so AdjustWindowRect first grows the wanted client area by
// frame and caption. The style has to match the window's own for the client area to come out
// right.
void resizeClient(HWND window, int clientWidth, int clientHeight) {
    RECT rect = {0, 0, clientWidth, clientHeight};
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// The centre texel of a pool entry's colour target, read through its system-memory twin.
uint32_t readCentre(RenderTexture* entry) {
    // GetRenderTargetData copies the default-pool surface into the system-memory one, which can be
    // locked; both must have the same size and format. A failure returns 0, which cannot pass for
    // the expected colours, since those have alpha 0xFF.
    IDirect3DDevice9* device = CD3D::getDevice();
    if (FAILED(device->GetRenderTargetData(entry->colourSurface, entry->lockSurface))) return 0;
    D3DLOCKED_RECT locked;
    if (FAILED(entry->lockSurface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) return 0;
    // Pitch is in bytes and may exceed width * 4, so the row is found through a byte pointer. A
    // 128 x 128 entry gives texel (64, 64).
    const uint8_t* row = static_cast<const uint8_t*>(locked.pBits) + locked.Pitch * (entry->height / 2);
    const uint32_t texel = reinterpret_cast<const uint32_t*>(row)[entry->width / 2];
    entry->lockSurface->UnlockRect();
    return texel;
}

// One list for the whole process, so the captureless lambdas of recordingSteps can reach it; a
// test has to clear it before it checks steps.
std::vector<std::string>& steps() {
    static std::vector<std::string> called;
    return called;
}

// Every module step records its name.
CD3D::ModuleSteps recordingSteps() {
    CD3D::ModuleSteps s;
    s.initFonts = [] { steps().push_back("initFonts"); };
    s.initParticles = [] { steps().push_back("initParticles"); };
    s.initPhysics = [] { steps().push_back("initPhysics"); };
    s.removeWidgets = [] { steps().push_back("removeWidgets"); };
    s.freeFonts = [] { steps().push_back("freeFonts"); };
    s.freeScenery = [] { steps().push_back("freeScenery"); };
    s.freeWater = [] { steps().push_back("freeWater"); };
    s.freePhysics = [] { steps().push_back("freePhysics"); };
    s.freeAudio = [] { steps().push_back("freeAudio"); };
    s.releaseInput = [] { steps().push_back("releaseInput"); };
    return s;
}

}  // namespace

// One long scenario on the CD3D singleton, where later stages rely on the state left by earlier
// ones: init, drawing, a reset that works, one that is blocked, shutdown.
TEST(DeviceTest, StartPoolTargetResetAndShutdown) {
    _putenv("VELDANA_NO_MESSAGEBOX=1");
    LogCapture log;
    CD3D& d3d = CD3D::get();
    HWND window = PixelTest::createWindow("Render Device Test", 800, 600);
    ASSERT_NE(window, nullptr);

    ASSERT_TRUE(d3d.initDirect3D());
    IDirect3D9* direct3D = d3d.direct3D;
    ASSERT_TRUE(d3d.initDirect3D());
    EXPECT_EQ(d3d.direct3D, direct3D);
    EXPECT_GE(d3d.modeCount, 1u);

    CD3D::DisplaySettings settings;
    steps().clear();
    d3d.moduleSteps = recordingSteps();
    ASSERT_EQ(d3d.init(nullptr, settings, "Render Device Test", window, false), window);
    ASSERT_NE(CD3D::getDevice(), nullptr);
    EXPECT_EQ(steps(), (std::vector<std::string>{"initFonts", "initParticles", "initPhysics"}));
    steps().clear();
    EXPECT_TRUE(log.contains("****************************** Veldana Engine ***"));
    EXPECT_TRUE(log.contains("Active lights: 7"));
    EXPECT_TRUE(log.contains("Vertexprocessing: D3DCREATE_"));
    EXPECT_TRUE(log.contains("Resolution:       800x600"));
    EXPECT_FLOAT_EQ(CD3D::backBufferAspect, 800.0f / 600.0f);

    // The pool holds its one 128 x 128 entry; the stack its base entry.
    ASSERT_EQ(RenderTexture::pool().getCount(), 1);
    RenderTexture* entry = RenderTexture::pool().first()->element;
    EXPECT_EQ(entry->width, 128);
    EXPECT_EQ(entry->height, 128);
    EXPECT_EQ(entry->kind, RenderTexture::kKindShadow);
    EXPECT_EQ(RenderTexture::getTargetCount(), 1);
    EXPECT_EQ(RenderTexture::getTarget(0).colour, d3d.defaultRenderTarget);
    ASSERT_NE(RenderTexture::sharedDepth(), nullptr);
    ASSERT_NE(entry->colourSurface, nullptr);
    ASSERT_NE(entry->lockSurface, nullptr);

    // A pool target cleared to a colour reads back exactly.
    IDirect3DDevice9* device = CD3D::getDevice();
    // The shared depth surface is bound as well because Clear with D3DCLEAR_ZBUFFER fails on a
    // target without one.
    ASSERT_TRUE(RenderTexture::useRenderTarget(entry->colourSurface, RenderTexture::sharedDepth()));
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF336699, 1.0f, 0), D3D_OK);
    ASSERT_TRUE(RenderTexture::usePrevRenderTarget());
    EXPECT_EQ(readCentre(entry), 0xFF336699u);

    // The matrix stacks set the device's transforms.
    matrix4d m;
    // m[3][0] is D3DMATRIX _41, fourth row and first column, so a transposed upload would leave 5
    // in _14 instead.
    m.m[3][0] = 5.0f;
    ASSERT_TRUE(d3d.pushProjection(m));
    D3DMATRIX set;
    device->GetTransform(D3DTS_PROJECTION, &set);
    EXPECT_EQ(set._41, 5.0f);
    ASSERT_TRUE(d3d.popProjection());
    device->GetTransform(D3DTS_PROJECTION, &set);
    EXPECT_EQ(set._11, Camera::get().projection.m[0][0]);

    // The repeated index buffer.
    ArrayHeap<int16_t> pattern(6);
    const int16_t quad[6] = {0, 1, 2, 2, 3, 0};
    for (int i = 0; i < 6; ++i) pattern[i] = quad[i];
    IDirect3DIndexBuffer9* indices = d3d.createRepeatedIndexBuffer(pattern, 256);
    ASSERT_NE(indices, nullptr);
    void* data = nullptr;
    ASSERT_EQ(indices->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
    // Index 1535 is the sixth of repeat 255 (255 * 6 + 5). Its pattern value is 0 and repeats step
    // by the 4 vertices of a quad, so it reads 0 + 255 * 4 = 1020.
    EXPECT_EQ(static_cast<const uint16_t*>(data)[1535], 1020);
    indices->Unlock();
    indices->Release();

    // A new window size: the reset returns with the pool re-created at its sizes and the same
    // lock twin.
    IDirect3DTexture9* lockBefore = entry->lockTexture.getStored()->texture;
    resizeClient(window, 640, 400);
    ASSERT_TRUE(d3d.reset());
    EXPECT_FALSE(d3d.isResetting());
    EXPECT_EQ(CD3D::backBufferWidth, 640u);
    EXPECT_EQ(CD3D::backBufferHeight, 400u);
    IDirect3DSurface9* backBuffer = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
    D3DSURFACE_DESC desc;
    backBuffer->GetDesc(&desc);
    // GetBackBuffer adds a reference, and one left open would make the next Reset fail.
    backBuffer->Release();
    EXPECT_EQ(desc.Width, 640u);
    ASSERT_FALSE(entry->colourTexture.isDefault());
    IDirect3DTexture9* colourAfter = entry->colourTexture.getStored()->texture;
    colourAfter->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 128u);
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(entry->lockTexture.getStored()->texture, lockBefore);
    EXPECT_EQ(RenderTexture::getTargetCount(), 1);
    EXPECT_EQ(RenderTexture::getTarget(0).colour, d3d.defaultRenderTarget);
    EXPECT_NE(RenderTexture::sharedDepth(), nullptr);
    // A different colour from the first round: the lock twin survived the reset and may still hold
    // 0xFF336699, so reading 0xFF102030 shows that the re-created target was cleared and copied.
    ASSERT_TRUE(RenderTexture::useRenderTarget(entry->colourSurface, RenderTexture::sharedDepth()));
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0);
    RenderTexture::usePrevRenderTarget();
    EXPECT_EQ(readCentre(entry), 0xFF102030u);

    // A default-pool object that nobody registered keeps Reset failing: the reset gives up
    // and is completed by checkDevice once the object is gone.
    IDirect3DTexture9* stray = nullptr;
    ASSERT_EQ(device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                    D3DPOOL_DEFAULT, &stray, nullptr), D3D_OK);
    // Reset returns D3DERR_INVALIDCALL, 0x8876086C, while the stray texture lives. The call must
    // come back instead of looping, with isResetting cleared and isResetPending left set for
    // checkDevice.
    EXPECT_FALSE(d3d.reset());
    EXPECT_FALSE(d3d.isResetting());
    EXPECT_TRUE(d3d.isResetPending());
    EXPECT_TRUE(log.contains("Reset failed (0x8876086C)"));
    d3d.present();  // waits while the reset is pending
    stray->Release();
    d3d.checkDevice();
    EXPECT_FALSE(d3d.isResetPending());
    EXPECT_NE(entry->colourSurface, nullptr);

    // A cleared frame is presented.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF204080, 1.0f, 0);
    d3d.present();

    // Shutdown leaves no live device and an empty pool.
    d3d.free();
    // The list was last cleared right after init, so this also shows that neither the resets nor
    // checkDevice ran a module step. Order counts in the comparison.
    EXPECT_EQ(steps(), (std::vector<std::string>{"removeWidgets", "freeFonts", "freeScenery", "freeWater",
                                                 "freePhysics", "freeAudio", "releaseInput"}));
    // CD3D outlives the test, so the recording steps are taken out before the next init.
    d3d.moduleSteps = CD3D::ModuleSteps();
    // From here on device and entry point to freed objects and must not be used.
    EXPECT_EQ(CD3D::getDevice(), nullptr);
    EXPECT_TRUE(log.contains("Device references left: 0"));
    EXPECT_EQ(RenderTexture::pool().getCount(), 0);
    EXPECT_EQ(DefaultPool::liveCount(), 0);
    d3d.releaseDirect3D();
    EXPECT_EQ(d3d.direct3D, nullptr);
    EXPECT_EQ(d3d.modeCount, 0u);
    DestroyWindow(window);
}

// The base library's drawing members on the device: a polygon fan fills the pool target, an
// oriented box outlines its edges, each in the texture-factor colour with identity transforms.
TEST(DeviceTest, PolygonAndBoxOutlineDrawIntoAPoolTarget) {
    _putenv("VELDANA_NO_MESSAGEBOX=1");
    CD3D& d3d = CD3D::get();
    HWND window = PixelTest::createWindow("Render Device Test", 320, 240);
    ASSERT_TRUE(d3d.initDirect3D());
    CD3D::DisplaySettings settings;
    ASSERT_EQ(d3d.init(nullptr, settings, "Render Device Test", window, false), window);
    IDirect3DDevice9* device = CD3D::getDevice();
    // init has already put a 128 x 128 shadow entry into the pool, so this returns that one.
    RenderTexture* entry = RenderTexture::getEntry(128, 128, RenderTexture::kKindShadow);
    ASSERT_NE(entry->colourSurface, nullptr);

    // With identity transforms the vertex positions are clip coordinates: x and y from -1 to 1
    // span the whole target, and z must lie in 0 to 1.
    matrix4d identity;
    ASSERT_TRUE(d3d.pushProjection(identity));
    ASSERT_TRUE(d3d.pushView(identity));
    d3d.applyWorldTransform();
    // Lighting would change the colour, culling could drop the fan by its winding, and a depth
    // test has nothing to work on, since the target is bound without a depth surface.
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    ASSERT_TRUE(RenderTexture::useRenderTarget(entry->colourSurface, nullptr));

    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    polygon3d quad;
    const vec3d corners[4] = {vec3d(-1, -1, 0.5f), vec3d(-1, 1, 0.5f), vec3d(1, 1, 0.5f), vec3d(1, -1, 0.5f)};
    // The points run round the outline, as a fan needs to build triangles 0-1-2 and 0-2-3 without
    // overlap. They are written straight into the array, so count is set by hand.
    for (int i = 0; i < 4; ++i) quad.points[i] = corners[i];
    quad.count = 4;
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF00C000);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    RenderBackend::current().drawPolygonFan(quad);
    device->EndScene();
    EXPECT_EQ(readCentre(entry), 0xFF00C000u);

    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    OrientedBox box;
    box.centre.set(0, 0, 0.5f);
    // x = -0.5 maps to (-0.5 + 1) / 2 * 128 = 32 and x = 0.5 to 96; depth runs from 0.4 to 0.6,
    // inside the clip range.
    box.halfSize[0] = box.halfSize[1] = 0.5f;  // edges at a quarter and three quarters across
    box.halfSize[2] = 0.1f;
    RenderBackend::current().drawBoxOutline(box, ColorARGB(255, 255, 255, 255));
    // An outline leaves the middle black; the alpha of 0xFF tells this from the 0 of a failed
    // read.
    EXPECT_EQ(readCentre(entry), 0xFF000000u);
    ASSERT_EQ(device->GetRenderTargetData(entry->colourSurface, entry->lockSurface), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(entry->lockSurface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + locked.Pitch * 64);
    int white = 0;
    // Row 64 crosses the vertical edges near columns 32 and 96. Three texels of slack on either
    // side allow for the rasteriser's rounding.
    for (int x = 29; x <= 35; ++x) white += row[x] == 0xFFFFFFFFu;
    for (int x = 93; x <= 99; ++x) white += row[x] == 0xFFFFFFFFu;
    entry->lockSurface->UnlockRect();
    EXPECT_GE(white, 2) << "both vertical edges are drawn";

    RenderTexture::usePrevRenderTarget();
    d3d.popView();
    d3d.popProjection();

    // A target the device cannot create keeps no surface (never the default texture's).
    RenderTexture* broken = RenderTexture::getEntry(100000, 16, RenderTexture::kKindShadow);
    EXPECT_TRUE(broken->colourTexture.isDefault());
    EXPECT_EQ(broken->colourSurface, nullptr);
    EXPECT_FALSE(broken->holdsDefault());
    d3d.free();
    d3d.releaseDirect3D();
    DestroyWindow(window);
}
