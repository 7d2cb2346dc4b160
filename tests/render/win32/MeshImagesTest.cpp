// Check images of the program's meshes: each mesh resource of Veldana.exe, loaded with the
// program's load transform, drawn once as an entity part (default material, the one directional
// light, untextured) on a plain background by a camera that frames it from above and in front.
// The frames are saved as PNG files for a reviewer's eye (VELDANA_MESH_IMAGES); the test itself
// checks that each mesh fills a good part of its frame and is shaded, not flat.
#include "render/CD3D.h"

#include "base/Resource.h"
#include "ResourceIds.h"
#include "render/Camera.h"
#include "render/Entity.h"
#include "render/EntityMeshPart.h"
#include "render/Light.h"
#include "render/Mesh.h"
#include "support/win32/ProgramImageTest.h"

#include <gtest/gtest.h>

#include <d3d9.h>
#include <d3dx9.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr int kSize = 320;
constexpr D3DCOLOR kBackground = 0xFF405060;

matrix4d iconPlacement() {
    matrix4d m(vec3d(0, 0, 0.9f), vec3d(0, -1, 0), vec3d(-1, 0, 0), vec3d());
    m.scale(0.002f);
    return m;
}

matrix4d basketPlacement() {
    matrix4d m(vec3d(1, 0, 0), vec3d(0, 0, 1), vec3d(0, -1, 0), vec3d());
    m.scale(-0.0047f);
    return m;
}

struct MeshResource {
    int id;
    const char* name;
};
const MeshResource kMeshes[] = {
    {IDR_MESH_ICON_BLOCK, "icon_block"},
    {IDR_MESH_METAL_BASKET, "metal_basket"},
    {IDR_MESH_BASKET_TRASH, "basket_trash"},
    {IDR_MESH_GLASS_NORMAL_VESSEL, "glass_normal_vessel"},
    {IDR_MESH_GLASS_NORMAL_FRAME, "glass_normal_frame"},
    {IDR_MESH_GLASS_MODERN_VESSEL, "glass_modern_vessel"},
    {IDR_MESH_GLASS_MODERN_TRASH, "glass_modern_trash"},
};

// Grey level (0 to 255) of each back-buffer pixel; -1 where the background shows.
std::vector<int> readGrey(IDirect3DSurface9* back) {
    std::vector<int> grey;
    for (uint32_t pixel : PixelTest::readSurface(back).pixels) {
        const uint32_t c = pixel & 0x00FFFFFF;
        grey.push_back(c == (kBackground & 0x00FFFFFF) ? -1
                                                        : int(((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255)) / 3);
    }
    return grey;
}

class MeshImagesTest : public PixelTest::ProgramImageTest {
protected:
    MeshImagesTest() : ProgramImageTest(VELDANA_EXE, VELDANA_MESH_IMAGES, kSize) {}
    // The eye above and in front of the box, looking down at it.
    static void frame(const BoundingBox& box) {
        ProgramImageTest::frame(box, vec3d(0.55f, -1.0f, -0.75f), 1.1f);
    }
};

}  // namespace

TEST_F(MeshImagesTest, EachMeshIsDrawnLitAndSavedAsAPicture) {
    for (const MeshResource& resource : kMeshes) {
        SCOPED_TRACE(resource.name);
        Mesh<Entity::MeshVertex> mesh(Entity::MeshVertex::format, String(resource.name));
        MeshTools::loadOBJ(mesh, resource.id, resource.id == IDR_MESH_ICON_BLOCK ? iconPlacement()
                                                                          : basketPlacement());
        ASSERT_GT(*mesh.indexCountRef(), 0);
        {
            Entity entity(1);
            entity.addMesh(mesh, 0, 0, 0, 1);
            entity.update();
            frame(*mesh.bounds());
            device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);  // lit colour only
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
            Entity::renderAll(0);
            device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        }
        IDirect3DSurface9* back = nullptr;
        ASSERT_TRUE(SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)));
        const std::string path = folder + "/" + std::to_string(resource.id) + "_" + resource.name + ".png";
        EXPECT_TRUE(SUCCEEDED(D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_PNG, back, nullptr, nullptr)))
            << path;
        const std::vector<int> grey = readGrey(back);
        back->Release();
        ASSERT_EQ(grey.size(), size_t(kSize * kSize));

        int covered = 0, darkest = 255, brightest = 0;
        for (int g : grey) {
            if (g < 0) continue;
            ++covered;
            darkest = std::min(darkest, g);
            brightest = std::max(brightest, g);
        }
        EXPECT_GT(covered, kSize * kSize / 50) << "the mesh hardly shows";  // the frame is thin
        EXPECT_GT(brightest - darkest, 60) << "no shading across the mesh";
    }
}
