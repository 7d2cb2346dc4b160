// Entities on a real Direct3D 9 device (Wine on a virtual display): the frame pass draws the
// visible entities and leaves a hidden one out, a pick through the window's centre finds the
// entity in front, and the debug arrow shows. Colours are read back from the back buffer.
#include "render/CD3D.h"

#include "base/LogCapture.h"
#include "render/Camera.h"
#include "render/DebugDraw.h"
#include "render/Entity.h"
#include "render/EntityMeshPart.h"
#include "render/Mesh.h"
#include "render/MeshGroup.h"
#include "render/Scene.h"
#include "support/win32/PixelTest.h"

#include <gtest/gtest.h>

#include <d3d9.h>
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr uint32_t kBlue = 0x000000FF, kRed = 0x00FF0000, kGreen = 0x0000FF00;

using EntityMesh = Mesh<Entity::MeshVertex>;

// A 2 x 2 quad in the plane z = 0, facing the camera on the negative z side.
std::unique_ptr<EntityMesh> quadMesh() {
    auto mesh = std::make_unique<EntityMesh>(Entity::MeshVertex::format, String("Quad"));
    const vec3d corners[4] = {vec3d(-1, -1, 0), vec3d(-1, 1, 0), vec3d(1, 1, 0), vec3d(1, -1, 0)};
    for (int i = 0; i < 4; ++i) {
        VertexInterface& v = mesh->vertex((*mesh->vertexCountRef())++);
        *v.positionPtr() = corners[i];
        *v.normalPtr() = vec3d(0, 0, -1);
    }
    const short order[6] = {0, 1, 2, 0, 2, 3};
    for (short i : order) mesh->index((*mesh->indexCountRef())++) = i;
    mesh->computeBounds();
    MeshTools::buildTriangleTree(*mesh);
    return mesh;
}

uint32_t pixelAt(const PixelTest::Image& image, int x, int y) { return image.at(x, y) & 0x00FFFFFF; }

// Camera at (0, 0, -10) looking along +z; x to the right, y up on the screen.
void aimCamera() {
    Camera& camera = Camera::get();
    camera.fogEnabled = 0;
    camera.position.set(0, 0, -10);
    const vec3d forward(0, 0, 1), up(0, 1, 0);
    camera.setProjection();
    camera.setOrientation(&forward, &up);
}

Entity::MeshPart* colouredPart(Entity& entity, EntityMesh& mesh, const Color& colour) {
    Entity::MeshPart* part = entity.addMesh(mesh, 0, 0, 0, 1);
    part->material.diffuse = Color(1, 0, 0, 0);
    part->material.ambient = Color(1, 0, 0, 0);
    part->material.emissive = colour;
    return part;
}

void placeAt(Entity& entity, float x, float y, float z) {
    entity.world.m[3][0] = x;
    entity.world.m[3][1] = y;
    entity.world.m[3][2] = z;
    entity.update();
}

class EntityDeviceTest : public PixelTest::EngineDeviceTest {
protected:
    EntityDeviceTest() : EngineDeviceTest(kWidth, kHeight) {}
    void SetUp() override {
        EngineDeviceTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(CD3D::backBufferWidth, static_cast<uint32_t>(kWidth));
        aimCamera();
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);  // the lit colour alone
    }
};

}  // namespace

TEST_F(EntityDeviceTest, FramePassPickAndArrow) {
    {
        auto mesh = quadMesh();
        Entity left(1), right(1), hidden(1);
        colouredPart(left, *mesh, Color(1, 1, 0, 0));
        colouredPart(right, *mesh, Color(1, 0, 1, 0));
        colouredPart(hidden, *mesh, Color(1, 1, 1, 1));
        placeAt(left, -3, 0, 0);
        placeAt(right, 3, 0, 0);
        placeAt(hidden, 0, 0, 0);
        hidden.hidden = 1;
        ASSERT_EQ(MeshGroup::instances().getCount(), 1);
        ASSERT_NE(MeshGroup::instances().first()->element->vertexBuffer, nullptr);

        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
        Entity::renderAll(0);
        const PixelTest::Image pixels = PixelTest::readBackBuffer();
        ASSERT_EQ(pixels.pixels.size(), static_cast<size_t>(kWidth * kHeight));
        // At distance 10 with the camera's field of view, x = +-3 lands well inside the window.
        const int leftX = kWidth / 2 - static_cast<int>(3.0f * Camera::get().projection.m[0][0] / 10.0f * kWidth / 2);
        const int rightX = kWidth - leftX;
        EXPECT_EQ(pixelAt(pixels, leftX, kHeight / 2), kRed);
        EXPECT_EQ(pixelAt(pixels, rightX, kHeight / 2), kGreen);
        EXPECT_EQ(pixelAt(pixels, kWidth / 2, kHeight / 2), kBlue) << "the hidden entity is not drawn";
        EXPECT_EQ(pixelAt(pixels, kWidth / 2, 5), kBlue);
        EXPECT_EQ(hidden.visibility, Frustum::kInside);
        EXPECT_EQ(d3d.clipPlaneCount, 0);

        // The pick ray through the window's centre meets the centre entity (hidden ones can be
        // picked) in front of the right one moved behind it.
        placeAt(right, 0, 0, 5);
        Camera& camera = Camera::get();
        vec3d direction;
        direction.fromScreenPoint(kWidth / 2, kHeight / 2, kWidth, kHeight, camera.projection, camera.view);
        vec3d start = camera.position;
        vec3d end = start + direction * 100.0f;
        float distance = 0.0f;
        PickResult result = Scene::pick(&start, &end, &distance, 2, 0, PickInfo::kPress);
        ASSERT_EQ(result.kind, PickResult::kMeshPart);
        EXPECT_EQ(result.part->entity, &hidden);
        EXPECT_NEAR(end.z, 0.0f, 1e-3f);
        EXPECT_NEAR(end.x, 0.0f, 1e-2f);
        EXPECT_NEAR(distance, 10.0f, 1e-2f);
    }
    EXPECT_EQ(MeshGroup::instances().getCount(), 0);

    // The arrow: white lines on black.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    d3d.worldMatrix.setIdentity();
    DebugDraw::arrow(vec3d(0, 1, 0), vec3d(0, -2, 0), 4.0f, ColorARGB(255, 255, 255, 255));
    const PixelTest::Image pixels = PixelTest::readBackBuffer();
    ASSERT_EQ(pixels.pixels.size(), static_cast<size_t>(kWidth * kHeight));
    int shaft = 0;
    for (int y = kHeight / 2 - 20; y <= kHeight / 2 + 20; ++y)
        for (int x = kWidth / 2 - 1; x <= kWidth / 2 + 1; ++x) shaft += pixelAt(pixels, x, y) == 0x00FFFFFF;
    EXPECT_GE(shaft, 30) << "the shaft runs up the middle";
    EXPECT_EQ(pixelAt(pixels, 10, 10), 0u);
}

TEST_F(EntityDeviceTest, TwoSidedPartsAndClipPlanes) {
    auto mesh = quadMesh();
    Entity facingAway(1), clipped(1);
    Entity::MeshPart* back = colouredPart(facingAway, *mesh, Color(1, 0, 1, 0));
    Entity::MeshPart* cut = colouredPart(clipped, *mesh, Color(1, 1, 0, 0));
    facingAway.world.setRotationY(180.0f);  // its front now faces away from the camera
    placeAt(facingAway, -3, 0, 0);
    placeAt(clipped, 3, 0, 0);
    // Keeps the points with x >= 3 (n . X + d >= 0): the right half of the quad.
    cut->clipPlaneEnabled = 1;
    cut->clipPlane.normal.set(1, 0, 0);
    cut->clipPlane.d = -3.0f;

    const int leftX = kWidth / 2 - static_cast<int>(3.0f * Camera::get().projection.m[0][0] / 10.0f * kWidth / 2);
    const int rightX = kWidth - leftX;
    const int halfQuad = static_cast<int>(0.5f * Camera::get().projection.m[0][0] / 10.0f * kWidth / 2);
    struct {
        int twoSided;
        uint32_t left;
    } rows[] = {{0, kBlue}, {1, kGreen}};
    for (const auto& row : rows) {
        back->twoSided = row.twoSided;
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
        Entity::renderAll(0);
        const PixelTest::Image pixels = PixelTest::readBackBuffer();
        ASSERT_EQ(pixels.pixels.size(), static_cast<size_t>(kWidth * kHeight));
        EXPECT_EQ(pixelAt(pixels, leftX, kHeight / 2), row.left) << row.twoSided;
        EXPECT_EQ(pixelAt(pixels, rightX + halfQuad, kHeight / 2), kRed) << "the kept half";
        EXPECT_EQ(pixelAt(pixels, rightX - halfQuad, kHeight / 2), kBlue) << "the clipped half";
    }
    DWORD cull = 0, planes = 1;
    device->GetRenderState(D3DRS_CULLMODE, &cull);
    device->GetRenderState(D3DRS_CLIPPLANEENABLE, &planes);
    EXPECT_EQ(cull, static_cast<DWORD>(d3d.cullMode));
    EXPECT_EQ(planes, 0u);
    EXPECT_EQ(d3d.clipPlaneCount, 0);
}

// Parts drawn from world-space copies (back faces left out) look as they do drawn with their own
// matrix: a lit quad turned and stretched unevenly (its normal must follow the inverse
// transpose), and a quad turned away in front of it (left out, as the device would cull it). A
// clip plane that keeps everything puts the parts back on their own matrices for the reference.
TEST_F(EntityDeviceTest, WorldSpaceDrawsMatchTheirOwnMatrixDraws) {
    auto mesh = quadMesh();
    Entity lit(1), away(1);
    Entity::MeshPart* parts[2] = {colouredPart(lit, *mesh, Color(1, 0, 0, 0)), colouredPart(away, *mesh, Color(1, 0, 1, 0))};
    parts[0]->material.diffuse = Color(1, 1, 1, 1);
    matrix4d turn;
    turn.setRotation(40.0f, 25.0f, 0.0f);
    lit.world.scale(vec3d(2.5f, 0.6f, 1.0f));
    lit.world = lit.world * turn;
    placeAt(lit, 0, 0, 0);
    away.world.setRotationY(180.0f);
    placeAt(away, 0, 0, -2);

    D3DLIGHT9 light = {};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Direction = D3DVECTOR{0.3f, -0.4f, 0.87f};
    light.Diffuse = D3DCOLORVALUE{1, 1, 1, 1};
    device->SetLight(0, &light);
    device->LightEnable(0, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);

    PixelTest::Image images[2];
    for (int own = 0; own < 2; ++own) {
        for (Entity::MeshPart* part : parts) {
            part->clipPlaneEnabled = own;
            part->clipPlane.normal.set(0, 0, 1);
            part->clipPlane.d = 1000.0f;
        }
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
        Entity::renderAll(0);
        images[own] = PixelTest::readBackBuffer();
        ASSERT_EQ(images[own].pixels.size(), static_cast<size_t>(kWidth * kHeight));
    }
    device->LightEnable(0, FALSE);
    int litPixels = 0, awayPixels = 0, differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t a = pixelAt(images[0], x, y), b = pixelAt(images[1], x, y);
            litPixels += b != kBlue && b != kGreen;
            awayPixels += a == kGreen || b == kGreen;
            for (int shift = 0; shift < 24; shift += 8) {
                const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
                if (d > 2 || d < -2) {
                    ++differing;
                    break;
                }
            }
        }
    EXPECT_GT(litPixels, 1000) << "the lit quad shows";
    EXPECT_EQ(awayPixels, 0) << "the turned-away quad is culled";
    EXPECT_EQ(differing, 0);
}
