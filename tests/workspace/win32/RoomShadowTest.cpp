// An object's shadow on the room's floor and wall, drawn on a real device under Wine the way the
// desktop draws a frame: the shadows refreshed, then the room with its lights and shadow areas.
// The frames are saved as PNG into the room pictures' folder of the build.
#include "workspace/CountingRoomListener.h"
#include "render/CD3D.h"
#include "render/Camera.h"
#include "render/EntityMeshPart.h"
#include "render/EntityShadow.h"
#include "render/Light.h"
#include "render/Mesh.h"
#include "render/MeshTools.h"
#include "support/win32/ProgramImageTest.h"
#include "workspace/Surface.h"

#include <gtest/gtest.h>

#include <d3d9.h>
#include <d3dx9.h>
#include <windows.h>

#include <memory>
#include <string>

namespace {

constexpr int kSize = 320;
using EntityMesh = Mesh<Entity::MeshVertex>;
using Surface = Workspace::Surface;

// A flat square of the given half edge in the plane z = 0, facing up (-z).
std::unique_ptr<EntityMesh> squareMesh(float half) {
    auto mesh = std::make_unique<EntityMesh>(Entity::MeshVertex::format, String("Square"));
    const vec3d corners[4] = {vec3d(-half, -half, 0), vec3d(-half, half, 0), vec3d(half, half, 0),
                              vec3d(half, -half, 0)};
    for (const vec3d& c : corners) {
        VertexInterface& v = mesh->vertex((*mesh->vertexCountRef())++);
        *v.positionPtr() = c;
        *v.normalPtr() = vec3d(0, 0, -1);
    }
    const short fan[6] = {0, 1, 2, 0, 2, 3};
    for (short i : fan) mesh->index((*mesh->indexCountRef())++) = i;
    mesh->computeBounds();
    MeshTools::buildTriangleTree(*mesh);
    return mesh;
}

class RoomShadow : public PixelTest::ProgramImageTest {
protected:
    RoomShadow() : ProgramImageTest(VELDANA_EXE, VELDANA_ROOM_IMAGES, kSize) {}

    PixelTest::Image frame(Surface& room, const std::string& name) {
        Entity::Shadow::updateAll();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        room.render(1);
        IDirect3DSurface9* back = nullptr;
        PixelTest::Image image;
        if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) return image;
        D3DXSaveSurfaceToFileA((folder + "/" + name + ".png").c_str(), D3DXIFF_PNG, back, nullptr, nullptr);
        image = PixelTest::readSurface(back);
        back->Release();
        return image;
    }
};

int greyOf(uint32_t c) { return int(((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255)) / 3; }

}  // namespace

// A caster just in front of a receiving face (like an icon resting on the floor) darkens that face
// under it, and the floor and the +x wall both take the shadow; the same frame with shadows off is
// lighter there and the same beside the shadow.
TEST_F(RoomShadow, CasterDarkensTheFaceRightBehindIt) {
    CountingRoomListener roomListener;
    Surface room(roomListener);
    room.build(vec3d(10.0f, 10.0f, 10.0f), vec3d(0.0f, 0.0f, 3.1f), 1.0f);
    room.setAtmosphere(6, 1);
    const BoundingBox& inner = room.getInnerBox();
    auto mesh = squareMesh(0.6f);

    const struct {
        vec3d centre;
        bool upright;  // in a plane x = constant, else flat on z = constant
        vec3d light;   // toward the light
        vec3d normal;  // the receiving face's inward normal
        vec3d aside;   // a step along the face away from the shadow
        const char* name;
    } rows[] = {
        {vec3d(0, 0, inner.max.z - 0.1f), false, vec3d(-0.2f, -0.2f, -1), vec3d(0, 0, -1), vec3d(0, -2, 0), "floor"},
        {vec3d(inner.max.x - 0.1f, 0, 5), true, vec3d(-1, -0.2f, -0.2f), vec3d(-1, 0, 0), vec3d(0, 0, -2), "wall"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        vec3d L = row.light;
        L.normalize();
        Light& light = Light::get();
        light.position = L;
        light.apply();
        // From the caster against the light onto the face, 0.1 behind it.
        const vec3d onFace = row.centre - L * (0.1f / -L.dot(row.normal));

        Camera& camera = Camera::get();
        camera.fogEnabled = 0;
        camera.position = vec3d(0.0f, -3.0f, 2.0f);
        vec3d forward = onFace - camera.position;
        forward.normalize();
        const vec3d up(0, 0, -1);
        camera.setProjection();
        camera.setOrientation(&forward, &up);
        auto pixelOf = [&](const vec3d& p, int& x, int& y) {
            const vec3d s = p.project(camera.viewProjection);
            x = int(s.x * kSize);
            y = int(s.y * kSize);
            return x > 0 && x < kSize && y > 0 && y < kSize;
        };
        int x, y, ax, ay;
        ASSERT_TRUE(pixelOf(onFace, x, y));
        ASSERT_TRUE(pixelOf(onFace + row.aside, ax, ay));

        Entity caster(1);
        Entity::MeshPart* part = caster.addMesh(*mesh, 0, 0, 0, 1);
        ASSERT_NE(part, nullptr);
        part->twoSided = 1;
        caster.createShadow(100.0f, -0.75f, 100.0f, 0.28f, 0.0f, 200, 2);
        Entity::Shadow* shadow = caster.getShadow();
        ASSERT_NE(shadow, nullptr);
        shadow->registerCallback = Surface::onShadowCreated;
        shadow->unregisterCallback = Surface::onShadowRemoved;
        if (row.upright) caster.world.set(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1);
        caster.world.m[3][0] = row.centre.x;
        caster.world.m[3][1] = row.centre.y;
        caster.world.m[3][2] = row.centre.z;
        caster.update();

        Entity::Shadow::setStrength(1.0f);
        const PixelTest::Image lit = frame(room, std::string("shadow_") + row.name);
        ASSERT_EQ(shadow->registered, 1);
        Entity::Shadow::setStrength(0.0f);
        const PixelTest::Image plain = frame(room, std::string("no_shadow_") + row.name);
        Entity::Shadow::setStrength(1.0f);
        ASSERT_EQ(lit.pixels.size(), plain.pixels.size());
        EXPECT_LT(greyOf(lit.at(x, y)), greyOf(plain.at(x, y)) - 40) << "under the caster";
        EXPECT_NEAR(greyOf(lit.at(ax, ay)), greyOf(plain.at(ax, ay)), 2) << "beside the shadow";
    }
}
