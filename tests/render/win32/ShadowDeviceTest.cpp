// Entity shadows on a real device (Wine on a virtual display), read back pixel by pixel: a
// caster's shadow map, and a flat receiver darkened under the caster by the projector pass but
// not with shadows off.
#include "render/EntityShadow.h"

#include "render/CD3D.h"
#include "render/Camera.h"
#include "render/EntityMeshPart.h"
#include "render/Light.h"
#include "render/LightProjector.h"
#include "render/Mesh.h"
#include "render/MeshGroup.h"
#include "render/MeshTools.h"
#include "render/RenderTexture.h"
#include "support/win32/PixelTest.h"

#include <gtest/gtest.h>

#include <d3d9.h>
#include <windows.h>

#include <memory>

namespace {

constexpr int kWidth = 320, kHeight = 240;
using EntityMesh = Mesh<Entity::MeshVertex>;

// A flat mesh in the plane z = 0 through the given corners (a fan), facing -z.
std::unique_ptr<EntityMesh> flatMesh(const char* name, const vec3d* corners, int count) {
    auto mesh = std::make_unique<EntityMesh>(Entity::MeshVertex::format, String(name));
    for (int i = 0; i < count; ++i) {
        VertexInterface& v = mesh->vertex((*mesh->vertexCountRef())++);
        *v.positionPtr() = corners[i];
        *v.normalPtr() = vec3d(0, 0, -1);
    }
    for (short i = 1; i + 1 < count; ++i) {
        mesh->index((*mesh->indexCountRef())++) = 0;
        mesh->index((*mesh->indexCountRef())++) = i;
        mesh->index((*mesh->indexCountRef())++) = static_cast<short>(i + 1);
    }
    mesh->computeBounds();
    MeshTools::buildTriangleTree(*mesh);
    return mesh;
}

DWORD readPixel(IDirect3DSurface9* surface, int x, int y) { return PixelTest::surfacePixel(surface, x, y); }
DWORD backBufferPixel(int x, int y) { return PixelTest::backBufferPixel(x, y) & 0xFFFFFF; }
using PixelTest::closeTo;

Entity::MeshPart* whitePart(Entity& entity, EntityMesh& mesh, StructTexture& white, float grey) {
    Entity::MeshPart* part = entity.addMesh(mesh, 0, 0, 0, 1);
    part->material.diffuse = Color(1, 0, 0, 0);
    part->material.ambient = Color(1, 0, 0, 0);
    part->material.emissive = Color(1, grey, grey, grey);
    part->textures[0] = white;
    part->twoSided = 1;
    return part;
}

// A 4 x 4 opaque white texture.
void makeWhite(StructTexture& white) {
    white.create(String("White"), 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    ColorARGB opaqueWhite(255, 255, 255, 255);
    white.fill(&opaqueWhite);
}

// The caster's shadow as the icons make it, registered with the projector pass.
Entity::Shadow* registeredShadow(Entity& caster) {
    caster.createShadow(100, -0.75f, 100, 0.28f, 0, 200, 2);
    Entity::Shadow* shadow = caster.getShadow();
    if (shadow) {
        shadow->registerCallback = Projector::registerProjector;
        shadow->unregisterCallback = Projector::unregisterProjector;
    }
    return shadow;
}

void placeAt(Entity& entity, float x, float y, float z) {
    entity.world.m[3][0] = x;
    entity.world.m[3][1] = y;
    entity.world.m[3][2] = z;
    entity.update();
}

// The screen pixel of a world point for the camera of the fixture.
void screenOf(const vec3d& p, int& x, int& y) {
    const vec3d s = p.project(Camera::get().viewProjection);
    x = static_cast<int>(s.x * kWidth);
    y = static_cast<int>(s.y * kHeight);
}

class ShadowDevice : public PixelTest::EngineDeviceTest {
protected:
    ShadowDevice() : EngineDeviceTest(kWidth, kHeight) {}
    void SetUp() override {
        EngineDeviceTest::SetUp();
        if (HasFatalFailure()) return;
        Camera& camera = Camera::get();
        camera.fogEnabled = 0;
        camera.position.set(0, 0, -10);
        const vec3d forward(0, 0, 1), up(0, 1, 0);
        camera.setProjection();
        camera.setOrientation(&forward, &up);
        Entity::Shadow::setStrength(1.0f);
    }
    void TearDown() override {
        Light::get() = Light();
        Entity::Shadow::setStrength(1.0f);
        EngineDeviceTest::TearDown();
    }
};

}  // namespace

// A diamond caster 3 units in front of a grey wall, lit from the camera's side at an angle: its
// map holds the grey diamond on opaque black, and its shadow falls on the wall beside it.
TEST_F(ShadowDevice, ShadowMapAndDarkenedReceiver) {
    StructTexture white;
    makeWhite(white);
    const vec3d square[4] = {vec3d(-6, -6, 0), vec3d(-6, 6, 0), vec3d(6, 6, 0), vec3d(6, -6, 0)};
    const vec3d diamond[4] = {vec3d(-1, 0, 0), vec3d(0, 1, 0), vec3d(1, 0, 0), vec3d(0, -1, 0)};
    auto wallMesh = flatMesh("Wall", square, 4);
    auto diamondMesh = flatMesh("Diamond", diamond, 4);
    {
        Light::get().position.set(0.6f, 0, -0.8f);
        Entity wall(1), caster(1);
        whitePart(wall, *wallMesh, white, 0.5f);
        whitePart(caster, *diamondMesh, white, 1.0f);
        Entity::Shadow* shadow = registeredShadow(caster);
        ASSERT_NE(shadow, nullptr);
        placeAt(wall, 0, 0, 0);
        placeAt(caster, 0, 0, -3);

        // The map: grey with alpha 0 inside the silhouette, opaque black outside it.
        Entity::Shadow::renderShadowMap(shadow);
        const int e = static_cast<int>(shadow->edge);
        IDirect3DSurface9* map = shadow->poolEntry->colourSurface;
        ASSERT_NE(map, nullptr);
        EXPECT_TRUE(closeTo(readPixel(map, e / 2, e / 2), 0x00C8C8C8, 2));
        EXPECT_TRUE(closeTo(readPixel(map, 1, 1), 0xFF000000, 0));
        EXPECT_TRUE(closeTo(readPixel(map, e - 2, e - 2), 0xFF000000, 0));
        EXPECT_EQ(RenderTexture::getTargetCount(), 1);

        // The shadow's centre on the wall: from (0, 0, -3) against the light to z = 0.
        // A corner of the shadow's rectangle lies outside the diamond: the map's black there.
        int sx, sy, fx, fy, rx, ry, cx, cy;
        screenOf(vec3d(-2.25f, 0, 0), sx, sy);
        screenOf(vec3d(3.5f, 2.5f, 0), fx, fy);
        screenOf(vec3d(-2.25f + 1.1f, 0.9f, 0), rx, ry);
        screenOf(vec3d(0, 0, -3), cx, cy);
        const uint32_t before = Entity::Shadow::mapRenders();
        Entity::Shadow::updateAll();
        EXPECT_EQ(shadow->registered, 1);
        CD3D::getDevice()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
        Entity::renderAll(1);
        EXPECT_TRUE(closeTo(backBufferPixel(sx, sy), 0x000000, 3)) << "under the caster";
        EXPECT_TRUE(closeTo(backBufferPixel(fx, fy), 0x7F7F7F, 2)) << "away from the caster";
        EXPECT_TRUE(closeTo(backBufferPixel(rx, ry), 0x7F7F7F, 2)) << "beside the silhouette";
        EXPECT_TRUE(closeTo(backBufferPixel(cx, cy), 0xFFFFFF, 2)) << "the caster is not in its own shadow";
        // A moving caster's map is drawn once in the pass, whatever it falls on.
        EXPECT_EQ(Entity::Shadow::mapRenders(), before + 1);

        // A still caster bakes its map into its own texture, which then darkens the wall alone.
        for (int frame = 0; frame < 8 && !shadow->baked; ++frame) Entity::Shadow::updateAll();
        ASSERT_EQ(shadow->baked, 1);
        ASSERT_FALSE(shadow->ownTexture.isDefault());
        EXPECT_EQ(shadow->projector.renderCallback, nullptr);
        IDirect3DTexture9* own = shadow->ownTexture.getStored()->texture;
        D3DLOCKED_RECT locked;
        ASSERT_EQ(own->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        const DWORD centre = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) + locked.Pitch * (e / 2))[e / 2];
        const DWORD corner = reinterpret_cast<const DWORD*>(locked.pBits)[1];
        own->UnlockRect(0);
        EXPECT_TRUE(closeTo(centre, 0x00C8C8C8, 2));
        EXPECT_TRUE(closeTo(corner, 0xFF000000, 0));
        const uint32_t bakedRenders = Entity::Shadow::mapRenders();
        CD3D::getDevice()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
        Entity::renderAll(1);
        EXPECT_TRUE(closeTo(backBufferPixel(sx, sy), 0x000000, 3)) << "under the baked shadow";
        EXPECT_TRUE(closeTo(backBufferPixel(rx, ry), 0x7F7F7F, 2)) << "beside the baked silhouette";
        EXPECT_EQ(Entity::Shadow::mapRenders(), bakedRenders) << "a baked map is not drawn again";

        // Shadows off: the wall is not darkened anywhere.
        Entity::Shadow::setStrength(0.0f);
        Entity::Shadow::updateAll();
        EXPECT_EQ(shadow->registered, 0);
        CD3D::getDevice()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
        Entity::renderAll(1);
        EXPECT_TRUE(closeTo(backBufferPixel(sx, sy), 0x7F7F7F, 2)) << "shadows off";
    }
    white.release();
}

// The projector pass runs after the parts' states are put back: the alpha test of the last part
// of the mesh pass must not cut away a light spot whose texture is mostly transparent.
TEST_F(ShadowDevice, ProjectorPassAfterAlphaTestedPart) {
    StructTexture white;
    makeWhite(white);
    StructTexture& spot = LightProjector::lightTexture();
    spot.create(String("Spot"), 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    ColorARGB faintWhite(0x20, 255, 255, 255);
    spot.fill(&faintWhite);
    const vec3d square[4] = {vec3d(-6, -6, 0), vec3d(-6, 6, 0), vec3d(6, 6, 0), vec3d(6, -6, 0)};
    const vec3d small[4] = {vec3d(-0.5f, -0.5f, 0), vec3d(-0.5f, 0.5f, 0), vec3d(0.5f, 0.5f, 0),
                            vec3d(0.5f, -0.5f, 0)};
    auto wallMesh = flatMesh("Wall", square, 4);
    auto markerMesh = flatMesh("Marker", small, 4);
    {
        Entity wall(1), marker(1);
        whitePart(wall, *wallMesh, white, 0.25f);
        // The marker's group is loaded last, so its part is the last one of the mesh pass.
        whitePart(marker, *markerMesh, white, 1.0f)->alphaTest = 1;
        placeAt(wall, 0, 0, 0);
        placeAt(marker, -4, 3, -1);
        LightProjector light(vec3d(0, 0, -8), vec3d(0, 0, 1), 60.0f, 1.0f);
        light.updateView();
        light.updateFrustum();
        light.updateTextureMatrix();
        int wx, wy;
        screenOf(vec3d(0.5f, -0.5f, 0), wx, wy);

        CD3D::getDevice()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
        Entity::renderAll(0);
        EXPECT_TRUE(closeTo(backBufferPixel(wx, wy), 0x3F3F3F, 2)) << "the wall without the light";
        CD3D::getDevice()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
        Entity::renderAll(1);
        EXPECT_TRUE(closeTo(backBufferPixel(wx, wy), 0xFFFFFF, 2)) << "the light spot on the wall";
        DWORD alphaTest = TRUE;
        CD3D::getDevice()->GetRenderState(D3DRS_ALPHATESTENABLE, &alphaTest);
        EXPECT_EQ(alphaTest, static_cast<DWORD>(FALSE));
    }
    spot.release();
    white.release();
}

// A wall of many small triangles under a caster's shadow looks the same drawn from world-space
// copies, where the triangles wholly beside the shadow's square are left out of the projector
// pass, as drawn with its own matrix (a clip plane that keeps everything), both with the moving
// caster's map and with the baked one.
TEST_F(ShadowDevice, TrianglesBesideTheShadowSquareAreLeftOutUnseen) {
    StructTexture white;
    makeWhite(white);
    auto wallMesh = std::make_unique<EntityMesh>(Entity::MeshVertex::format, String("Grid Wall"));
    constexpr int kCells = 16;
    for (int y = 0; y <= kCells; ++y)
        for (int x = 0; x <= kCells; ++x) {
            VertexInterface& v = wallMesh->vertex((*wallMesh->vertexCountRef())++);
            *v.positionPtr() = vec3d(-6.0f + 12.0f * x / kCells, -6.0f + 12.0f * y / kCells, 0);
            *v.normalPtr() = vec3d(0, 0, -1);
        }
    for (int y = 0; y < kCells; ++y)
        for (int x = 0; x < kCells; ++x) {
            const short i = static_cast<short>(y * (kCells + 1) + x), up = static_cast<short>(i + kCells + 1);
            for (short index : {i, up, static_cast<short>(up + 1), i, static_cast<short>(up + 1), static_cast<short>(i + 1)})
                wallMesh->index((*wallMesh->indexCountRef())++) = index;
        }
    wallMesh->computeBounds();
    MeshTools::buildTriangleTree(*wallMesh);
    const vec3d diamond[4] = {vec3d(-1, 0, 0), vec3d(0, 1, 0), vec3d(1, 0, 0), vec3d(0, -1, 0)};
    auto diamondMesh = flatMesh("Diamond", diamond, 4);
    {
        Light::get().position.set(0.6f, 0, -0.8f);
        Entity wall(1), caster(1);
        Entity::MeshPart* wallPart = whitePart(wall, *wallMesh, white, 0.5f);
        wallPart->twoSided = 0;
        whitePart(caster, *diamondMesh, white, 1.0f);
        Entity::Shadow* shadow = registeredShadow(caster);
        ASSERT_NE(shadow, nullptr);
        placeAt(wall, 0, 0, 0);
        placeAt(caster, 0, 0, -3);
        int sx, sy;
        screenOf(vec3d(-2.25f, 0, 0), sx, sy);

        for (int bake = 0; bake < 2; ++bake) {
            Entity::Shadow::updateAll();
            for (int frame = 0; bake && frame < 8 && !shadow->baked; ++frame) Entity::Shadow::updateAll();
            ASSERT_EQ(shadow->baked, bake);
            PixelTest::Image images[2];
            for (int own = 0; own < 2; ++own) {
                wallPart->clipPlaneEnabled = own;
                wallPart->clipPlane.normal.set(0, 0, 1);
                wallPart->clipPlane.d = 1000.0f;
                CD3D::getDevice()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
                Entity::renderAll(1);
                images[own] = PixelTest::readBackBuffer();
                ASSERT_EQ(images[own].pixels.size(), static_cast<size_t>(kWidth * kHeight));
            }
            EXPECT_TRUE(closeTo(images[0].at(sx, sy) & 0xFFFFFF, 0x000000, 3)) << "under the caster, bake " << bake;
            int differing = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    differing += !closeTo(images[0].at(x, y), images[1].at(x, y), 2);
            EXPECT_EQ(differing, 0) << "bake " << bake;
        }
    }
    white.release();
}
