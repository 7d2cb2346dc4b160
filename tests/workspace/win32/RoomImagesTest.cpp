// The room drawn on a real device under Wine, seen from the desktop's default view under the
// default theme's light: each atmosphere with its four corner light spots, read back and saved as
// PNG into the build folder (VELDANA_ROOM_IMAGES). The spots' centres on the floor must be
// brighter than the floor between them, and that floor in middle tones.
#include "workspace/CountingRoomListener.h"
#include "base/Resource.h"
#include "render/CD3D.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/LightProjector.h"
#include "workspace/Surface.h"

#include <gtest/gtest.h>

#include <d3d9.h>
#include <d3dx9.h>
#include <windows.h>

#include <string>

namespace {

constexpr int kWidth = 640, kHeight = 360;

// Mean grey of a 5 x 5 block of the back buffer around (x, y).
int greyAt(IDirect3DDevice9* device, IDirect3DSurface9* back, int x, int y) {
    D3DSURFACE_DESC desc;
    back->GetDesc(&desc);
    IDirect3DSurface9* copy = nullptr;
    int sum = 0;
    if (SUCCEEDED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                      nullptr)) &&
        SUCCEEDED(device->GetRenderTargetData(back, copy))) {
        D3DLOCKED_RECT locked;
        if (SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            for (int j = -2; j <= 2; ++j)
                for (int i = -2; i <= 2; ++i) {
                    const DWORD c = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) +
                                                                   locked.Pitch * (y + j))[x + i];
                    sum += int(((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255)) / 3;
                }
            copy->UnlockRect();
        }
    }
    if (copy) copy->Release();
    return sum / 25;
}

}  // namespace

TEST(RoomImagesTest, EachAtmosphereShowsTheRoomWithItsFourLightSpots) {
    _putenv("VELDANA_NO_MESSAGEBOX=1");
    HMODULE module = LoadLibraryExA(VELDANA_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    Resource::setModule(module);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "Room Images Test";
    RegisterClassA(&windowClass);
    RECT rect = {0, 0, kWidth, kHeight};
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "Room Images Test", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  0, 0, rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                                  windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    CD3D& d3d = CD3D::get();
    ASSERT_TRUE(d3d.initDirect3D());
    CD3D::DisplaySettings settings;
    ASSERT_EQ(d3d.init(nullptr, settings, "Room Images Test", window, false), window);
    IDirect3DDevice9* device = CD3D::getDevice();
    ASSERT_NE(device, nullptr);
    const std::string folder = VELDANA_ROOM_IMAGES;
    CreateDirectoryA(folder.c_str(), nullptr);

    const Camera savedCamera = Camera::get();
    const Light savedLight = Light::get();
    {
        CountingRoomListener roomListener;
        Workspace::Surface room(roomListener);
        const float aspect = float(kWidth) / float(kHeight);
        room.build(vec3d(10.0f * aspect, 10.0f, 10.0f), vec3d(0.0f, 0.0f, 3.1f), 1.0f);
        // The desktop's default view: the camera 2.3 towards the front wall and 1.9 below the
        // ceiling, pitched 16.5 degrees, looking down onto the floor with the back wall at the top.
        Camera& camera = Camera::get();
        camera.fogEnabled = 0;
        camera.position = vec3d(0.0f, -2.3f, 0.0f);
        camera.yaw = 0.0f;
        camera.pitch = 16.5f;
        camera.roll = 0.0f;
        const vec3d up(0, 1, 0);
        camera.setProjection();
        camera.setOrientation(nullptr, &up);
        // The default theme's light: white, 70 percent of it as ambient, from above and a little
        // to the front left.
        Light& light = Light::get();
        light.position = vec3d(-0.2f, -0.2f, -1.0f);
        light.position.normalize();
        light.diffuse = Color(1.0f, 1.0f, 1.0f, 1.0f);
        light.ambient = Color(0.7f, 0.7f, 0.7f, 0.7f);
        light.apply();

        const BoundingBox& inner = room.getInnerBox();
        // Where the corner spots' axes meet the floor, and the floor between two of them.
        vec3d d(0.3f, 0.3f, 0.7f);
        d.normalize();
        const float t = (inner.max.z + 1.0f) / d.z;
        const float sx = inner.max.x + 3.0f - d.x * t, sy = inner.max.y + 3.0f - d.y * t;
        const vec3d spots[2] = {vec3d(-sx, -sy, inner.max.z), vec3d(sx, -sy, inner.max.z)};
        const vec3d between(0.0f, -sy, inner.max.z);
        auto pixel = [&](const vec3d& p, int& x, int& y) {
            const vec3d s = p.project(camera.viewProjection);
            x = int(s.x * kWidth);
            y = int(s.y * kHeight);
        };

        for (int a = 0; a < Workspace::Surface::kBuiltInCount; ++a) {
            SCOPED_TRACE(Workspace::Surface::builtIn(a).name);
            room.setAtmosphere(a, 1);
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
            room.render(1);
            IDirect3DSurface9* back = nullptr;
            ASSERT_TRUE(SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)));
            const std::string path = folder + "/" + std::to_string(a) + "_" + Workspace::Surface::builtIn(a).name + ".png";
            EXPECT_TRUE(SUCCEEDED(D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_PNG, back, nullptr, nullptr)));
            int x, y;
            pixel(between, x, y);
            const int dark = greyAt(device, back, x, y);
            // The room's own light shows the floor in middle tones: neither murky nor washed out.
            EXPECT_TRUE(dark > 40 && dark < 200) << "floor grey " << dark;
            for (const vec3d& spot : spots) {
                pixel(spot, x, y);
                ASSERT_TRUE(x > 2 && x < kWidth - 3 && y > 2 && y < kHeight - 3) << x << ", " << y;
                EXPECT_GT(greyAt(device, back, x, y), dark + 10) << "spot at " << x << ", " << y;
            }
            back->Release();
        }
        room.free();
        EXPECT_TRUE(LightProjector::lightTexture().isDefault()) << "the room let go of the lights' texture";
    }
    Camera::get() = savedCamera;
    Light::get() = savedLight;
    d3d.free();
    d3d.releaseDirect3D();
    DestroyWindow(window);
    Resource::setModule(nullptr);
    FreeLibrary(module);
}
