// A bare windowed Direct3D 9 device for code that needs a device but not the whole engine
// (textures, buffers), installed as the engine's device for the object's lifetime. Needs no test
// framework, so that stand-alone check programs use it too.
#pragma once

#include "render/CD3D.h"

#include <d3d9.h>
#include <windows.h>

#include <cstdint>

namespace PixelTest {

constexpr uint32_t kUnreadable = 0xBADBAD;

// A bare windowed device (software vertex processing) on a small hidden window, installed as the
// engine's device for the object's lifetime, for code that needs a device but not the engine.
class BareDevice {
public:
    explicit BareDevice(int backBufferEdge = 64) {
        window = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, backBufferEdge, backBufferEdge, nullptr, nullptr,
                               nullptr, nullptr);
        direct3D = Direct3DCreate9(D3D_SDK_VERSION);
        if (!direct3D || !window) return;
        D3DPRESENT_PARAMETERS p = {};
        p.Windowed = TRUE;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        p.BackBufferWidth = static_cast<UINT>(backBufferEdge);
        p.BackBufferHeight = static_cast<UINT>(backBufferEdge);
        p.BackBufferFormat = D3DFMT_UNKNOWN;
        p.hDeviceWindow = window;
        if (FAILED(direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                          D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device)))
            device = nullptr;
        saved = CD3D::get().device;
        CD3D::get().device = device;
    }
    ~BareDevice() {
        if (direct3D && window) CD3D::get().device = saved;
        if (device) device->Release();
        if (direct3D) direct3D->Release();
        if (window) DestroyWindow(window);
    }
    BareDevice(const BareDevice&) = delete;
    BareDevice& operator=(const BareDevice&) = delete;

    IDirect3DDevice9* device = nullptr;

private:
    IDirect3D9* direct3D = nullptr;
    IDirect3DDevice9* saved = nullptr;
    HWND window = nullptr;
};

// Texel (x, y) of a level of a texture, read through a lock; kUnreadable when it cannot be locked.
inline uint32_t texelOf(IDirect3DTexture9* texture, UINT level, int x, int y) {
    D3DLOCKED_RECT rect;
    if (!texture || FAILED(texture->LockRect(level, &rect, nullptr, D3DLOCK_READONLY))) return kUnreadable;
    const uint32_t value =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rect.pBits) + rect.Pitch * y)[x];
    texture->UnlockRect(level);
    return value;
}

}  // namespace PixelTest
