// Test helper: a small windowed Direct3D 9 device on a hidden window, installed as CD3D's device
// for the lifetime of the object, so that texture code runs against a real device under Wine.
#pragma once

#include "render/CD3D.h"

#include <d3d9.h>
#include <windows.h>

class TestDevice {
public:
    TestDevice() {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "Veldana Texture Test";
        RegisterClassA(&windowClass);
        window = CreateWindowA("Veldana Texture Test", "", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64, nullptr, nullptr,
                               windowClass.hInstance, nullptr);
        direct3D = Direct3DCreate9(D3D_SDK_VERSION);
        if (!direct3D || !window) return;
        D3DPRESENT_PARAMETERS p = {};
        p.Windowed = TRUE;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        p.BackBufferFormat = D3DFMT_UNKNOWN;
        p.hDeviceWindow = window;
        direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p,
                               &device);
        CD3D::get().device = device;
    }
    ~TestDevice() {
        CD3D::get().device = nullptr;
        if (device) device->Release();
        if (direct3D) direct3D->Release();
        if (window) DestroyWindow(window);
    }
    TestDevice(const TestDevice&) = delete;
    TestDevice& operator=(const TestDevice&) = delete;

    IDirect3DDevice9* device = nullptr;

private:
    IDirect3D9* direct3D = nullptr;
    HWND window = nullptr;
};

// Texel (x, y) of a level of a texture, read through a lock.
inline DWORD texelOf(IDirect3DTexture9* texture, UINT level, int x, int y) {
    D3DLOCKED_RECT rect;
    if (!texture || FAILED(texture->LockRect(level, &rect, nullptr, D3DLOCK_READONLY))) return 0xBADBAD;
    DWORD value = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(rect.pBits) + rect.Pitch * y)[x];
    texture->UnlockRect(level);
    return value;
}
