// Environment maps, billboards and light projectors drawn on a real device (Wine on a virtual
// display) and read back pixel by pixel: the six faces of a scene with one colour per axis in the
// orientation of the face table (automatic mipmaps and levels filled from the pool texture), the
// redraw after a device reset, a billboard's centre and a light projector's spot.
#include "render/EnvMap.h"

#include "../ForwardingBackend.h"

#include "render/Billboard.h"
#include "render/CD3D.h"
#include "render/Camera.h"
#include "render/LightProjector.h"
#include "render/RenderTexture.h"
#include "render/SunSprite.h"
#include "support/win32/PixelTest.h"

#include <gtest/gtest.h>

#include <d3d9.h>
#include <windows.h>

#include <cstdlib>

namespace {

struct ColourVertex {
    float x, y, z;
    DWORD colour;
};

// The walls of a box of half size 10 around the origin, one colour per wall, and three markers:
// on the +X wall a white one toward +Y and a black one toward +Z, on the +Y wall a white one
// toward +X.
const DWORD kWallColour[6] = {0xFFFF0000, 0xFF00FFFF, 0xFF00FF00, 0xFFFF00FF, 0xFF0000FF, 0xFFFFFF00};
const DWORD kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

void quad(IDirect3DDevice9* d, const vec3d& centre, const vec3d& a, const vec3d& b, DWORD colour) {
    const vec3d p[4] = {centre - a - b, centre + a - b, centre - a + b, centre + a + b};
    ColourVertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = ColourVertex{p[i].x, p[i].y, p[i].z, colour};
    d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(ColourVertex));
}

int scenesDrawn = 0;

void drawAxisScene() {
    IDirect3DDevice9* d = CD3D::getDevice();
    ++scenesDrawn;
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF808080, 1.0f, 0);
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_ZENABLE, FALSE);
    d->SetTexture(0, nullptr);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    matrix4d identity;
    d->SetTransform(D3DTS_WORLD, reinterpret_cast<const D3DMATRIX*>(&identity));
    d->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    d->BeginScene();
    const vec3d X(10, 0, 0), Y(0, 10, 0), Z(0, 0, 10);
    quad(d, X, Y, Z, kWallColour[0]);
    quad(d, -X, Y, Z, kWallColour[1]);
    quad(d, Y, X, Z, kWallColour[2]);
    quad(d, -Y, X, Z, kWallColour[3]);
    quad(d, Z, X, Y, kWallColour[4]);
    quad(d, -Z, X, Y, kWallColour[5]);
    quad(d, vec3d(9.9f, 6, 0), vec3d(0, 1.5f, 0), vec3d(0, 0, 1.5f), kWhite);
    quad(d, vec3d(9.9f, 0, 6), vec3d(0, 1.5f, 0), vec3d(0, 0, 1.5f), kBlack);
    quad(d, vec3d(6, 9.9f, 0), vec3d(1.5f, 0, 0), vec3d(0, 0, 1.5f), kWhite);
    d->EndScene();
    d->SetRenderState(D3DRS_ZENABLE, TRUE);
    d->SetRenderState(D3DRS_LIGHTING, TRUE);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetRenderState(D3DRS_CULLMODE, static_cast<DWORD>(CD3D::get().cullMode));
}

// Texel (x, y) of a render-target surface, read through a system-memory copy.
DWORD readTexel(IDirect3DSurface9* surface, int x, int y) { return PixelTest::surfacePixel(surface, x, y); }

DWORD faceTexel(EnvMap& map, int face, int level, int x, int y) {
    IDirect3DCubeTexture9* cube = map.cubeTexture.getStored()->cubeTexture;
    IDirect3DSurface9* surface = nullptr;
    if (!cube || FAILED(cube->GetCubeMapSurface(static_cast<D3DCUBEMAP_FACES>(face), level, &surface)))
        return 0xBADBAD;
    const DWORD value = readTexel(surface, x, y);
    surface->Release();
    return value;
}

// The colour channels within the tolerance.
::testing::AssertionResult closeTo(DWORD got, DWORD want, int tolerance = 4) {
    return PixelTest::closeTo(got, want, tolerance, PixelTest::kColourChannels);
}

// Every face shows its wall; +X has the white marker above the middle and the black one left of
// it (the face's right is -Z), +Y has its white marker right of the middle (its right is +X).
void expectFaces(EnvMap& map, int level) {
    const int e = 64 >> level, m = e / 2, q = e / 4;
    for (int face = 0; face < 6; ++face)
        EXPECT_TRUE(closeTo(faceTexel(map, face, level, m, m), kWallColour[face])) << "face " << face << " level " << level;
    if (level > 1) return;
    EXPECT_TRUE(closeTo(faceTexel(map, 0, level, m, q), kWhite)) << "+X marker toward +Y, level " << level;
    EXPECT_TRUE(closeTo(faceTexel(map, 0, level, q, m), kBlack)) << "+X marker toward +Z, level " << level;
    EXPECT_TRUE(closeTo(faceTexel(map, 0, level, e - q, m), kWallColour[0])) << "+X right of the middle";
    EXPECT_TRUE(closeTo(faceTexel(map, 2, level, e - q, m), kWhite)) << "+Y marker toward +X, level " << level;
}

// The real device, except that it cannot make cube render targets with automatic mipmaps.
struct NoAutoMipmaps : ForwardingBackend {
    long checkCubeAutoMipmaps() override { return EnvMap::kCheckNotAvailable; }
};

uint32_t frozenTime = 1000;
uint32_t frozenClock() { return frozenTime; }

class EngineDevice : public PixelTest::EngineDeviceTest {
protected:
    void SetUp() override {
        EngineDeviceTest::SetUp();
        if (HasFatalFailure()) return;
        Camera::get().view.setIdentity();
    }
};

}  // namespace

TEST_F(EngineDevice, EnvironmentMapFacesWithAutomaticMipmaps) {
    EnvMap::useClock(frozenClock);
    EnvMap map(drawAxisScene, EnvMap::kKindDynamic, 0);
    EnvMap::create(&map, EnvMap::kModeAutoMipmaps, 64, 0);
    ASSERT_EQ(map.mode, EnvMap::kModeAutoMipmaps);
    ASSERT_FALSE(map.cubeTexture.isDefault());
    EXPECT_EQ(map.poolEntry, nullptr);
    EXPECT_NE(map.depthSurface, nullptr);
    scenesDrawn = 0;
    EnvMap::update(&map, vec3d(0, 0, 0), 0);
    EXPECT_EQ(scenesDrawn, 6);
    expectFaces(map, 0);
    EXPECT_EQ(RenderTexture::getTargetCount(), 1);
    EXPECT_EQ(CD3D::get().viewCount, 1);
    EXPECT_EQ(CD3D::get().projectionCount, 1);
    // Too early for an interval of 80 ms: nothing is drawn.
    frozenTime += 79;
    EnvMap::update(&map, vec3d(0, 0, 0), 80);
    EXPECT_EQ(scenesDrawn, 6);
    EnvMap::useClock(nullptr);
}

// The wastebasket's kind of map: one level drawn with a depth surface of its own.
TEST_F(EngineDevice, EnvironmentMapOfOneLevel) {
    EnvMap map(drawAxisScene, EnvMap::kKindDynamic, 0);
    EnvMap::create(&map, 0, 64, 1);
    EXPECT_EQ(map.poolEntry, nullptr);
    ASSERT_NE(map.depthSurface, nullptr);
    D3DSURFACE_DESC desc;
    map.depthSurface->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 64u);
    EXPECT_EQ(desc.Format, D3DFMT_D24S8);
    EnvMap::update(&map, vec3d(0, 0, 0), 0);
    expectFaces(map, 0);
}

TEST_F(EngineDevice, EnvironmentMapLevelsFilledFromThePoolTexture) {
    EnvMap map(drawAxisScene, EnvMap::kKindDynamic, 0);
    {
        NoAutoMipmaps backend;
        EnvMap::create(&map, EnvMap::kModeAutoMipmaps, 64, 0);
    }
    ASSERT_EQ(map.mode, EnvMap::kModeLevelsFromPool);
    ASSERT_NE(map.poolEntry, nullptr);
    EXPECT_EQ(map.depthSurface, nullptr);
    ASSERT_FALSE(map.cubeTexture.isDefault());
    EXPECT_EQ(map.cubeTexture.getStored()->cubeTexture->GetLevelCount(), 7u);
    EnvMap::update(&map, vec3d(0, 0, 0), 0);
    for (int level = 0; level < 7; ++level) expectFaces(map, level);
}

// With its sky sprite: the sun stands toward the light (the default light lies along +X) and
// outshines the +X wall in the middle of that face.
void expectFacesWithSun(EnvMap& map) {
    EXPECT_TRUE(closeTo(faceTexel(map, 0, 0, 32, 32), kWhite));
    for (int face = 1; face < 6; ++face) EXPECT_TRUE(closeTo(faceTexel(map, face, 0, 32, 32), kWallColour[face])) << face;
}

TEST_F(EngineDevice, EnvironmentMapIsDrawnAgainAfterAReset) {
    EnvMap map(drawAxisScene, EnvMap::kKindDynamic, 1);
    EnvMap::create(&map, EnvMap::kModeAutoMipmaps, 64, 0);
    EnvMap::update(&map, vec3d(0, 0, 0), 0);
    expectFacesWithSun(map);
    StructTexture::StoredTexture* record = map.cubeTexture.getStored();
    StructTexture user = map.cubeTexture;
    scenesDrawn = 0;
    ASSERT_TRUE(CD3D::get().reset());
    EXPECT_EQ(scenesDrawn, 6);
    EXPECT_EQ(map.cubeTexture.getStored(), record);
    EXPECT_EQ(user.getStored(), record);
    expectFacesWithSun(map);
    EnvMap::release(&map);
    EXPECT_EQ(map.skySprite, nullptr);
}

TEST_F(EngineDevice, BillboardCentrePixel) {
    IDirect3DDevice9* d = CD3D::getDevice();
    RenderTexture* target = RenderTexture::getEntry(64, 64, RenderTexture::kKindEnvironment);
    ASSERT_NE(target->colourSurface, nullptr);
    ASSERT_TRUE(Billboard::hasQuad());
    Billboard* sun = new Billboard;
    SunSprite::createTexture(sun->firstTexture);
    ASSERT_FALSE(sun->firstTexture.isDefault());
    sun->world.scale(2.0f);
    sun->cameraProjection = 0;
    sun->zEnable = 0;
    sun->colour = 0xFFFFFFFF;
    matrix4d identity;
    CD3D::get().pushProjection(identity);
    CD3D::get().pushView(identity);
    ASSERT_TRUE(RenderTexture::useRenderTarget(target->colourSurface, RenderTexture::sharedDepth()));
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000040, 1.0f, 0);
    Billboard::render(sun);
    RenderTexture::usePrevRenderTarget();
    CD3D::get().popView();
    CD3D::get().popProjection();
    const DWORD centre = readTexel(target->colourSurface, 32, 32);
    EXPECT_TRUE(closeTo(centre & 0xFFFFFF, 0xF2F2F2, 8)) << std::hex << centre;
    EXPECT_TRUE(closeTo(readTexel(target->colourSurface, 1, 1) & 0xFFFFFF, 0x000000, 2));
    // Only red, green and blue are written: the clear's alpha stays.
    EXPECT_EQ(centre >> 24, 0xFFu);
    delete sun;
}

// A light projector straight above a flat grey floor lights a spot below it and leaves the
// floor outside its cone as it was.
TEST_F(EngineDevice, LightProjectorSpot) {
    IDirect3DDevice9* d = CD3D::getDevice();
    RenderTexture* target = RenderTexture::getEntry(64, 64, RenderTexture::kKindEnvironment);
    StructTexture& light = LightProjector::lightTexture();
    light.create(String("Light"), 32, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    // White in the middle, black at the edge, so that clamped addressing outside the cone adds
    // nothing.
    ColorARGB black(255, 0, 0, 0), white(255, 255, 255, 255);
    light.fill(&black);
    light.drawRectangle(8, 8, 23, 23, &white);
    // The camera looks down +z at the floor plane z = 10 from the origin; the projector stands
    // beside it at x = 5 with a narrow cone.
    Camera& camera = Camera::get();
    camera.view.setIdentity();
    matrix4d projection;
    projection.setPerspective(90.0f, 1.0f, 1.0f, 100.0f);
    CD3D::get().pushProjection(projection);
    CD3D::get().pushView(camera.view);
    LightProjector spot(vec3d(5, 0, 0), vec3d(0, 0, 1), 20.0f, 1.0f);
    ASSERT_TRUE(RenderTexture::useRenderTarget(target->colourSurface, RenderTexture::sharedDepth()));
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    d->SetTexture(0, nullptr);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetRenderState(D3DRS_ZENABLE, FALSE);
    d->BeginScene();
    quad(d, vec3d(0, 0, 10), vec3d(20, 0, 0), vec3d(0, 20, 0), 0xFF404040);
    d->EndScene();
    // The projector pass draws the floor once more with the projector on stage 0.
    CD3D::get().setProjectiveTextureStage(0);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    spot.update(0);
    d->BeginScene();
    quad(d, vec3d(0, 0, 10), vec3d(20, 0, 0), vec3d(0, 20, 0), 0xFF404040);
    d->EndScene();
    Projector::setDefaultStates(0);
    d->SetRenderState(D3DRS_ZENABLE, TRUE);
    d->SetRenderState(D3DRS_LIGHTING, TRUE);
    RenderTexture::usePrevRenderTarget();
    CD3D::get().popView();
    CD3D::get().popProjection();
    // x = 5 at depth 10 is 0.5 of the half width right of the centre: pixel 48.
    EXPECT_TRUE(closeTo(readTexel(target->colourSurface, 48, 32) & 0xFFFFFF, 0xFFFFFF, 8));
    EXPECT_TRUE(closeTo(readTexel(target->colourSurface, 16, 32) & 0xFFFFFF, 0x404040, 2));
    EXPECT_TRUE(closeTo(readTexel(target->colourSurface, 48, 8) & 0xFFFFFF, 0x404040, 2));
    light.release();
}
