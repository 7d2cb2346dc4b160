// The Wine test fixture of every device test program: a window whose client area has the asked
// size, the engine's device on it (or a bare device installed as the engine's, BareDevice.h), read-back of a
// render target through a system-memory copy, and a per-channel colour compare with a tolerance.
// Header only, so that any test program under tests/ includes it as "support/win32/PixelTest.h".
#pragma once

#include "render/CD3D.h"
#include "support/win32/BareDevice.h"

#include <gtest/gtest.h>

#include <d3d9.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace PixelTest {

// Channel masks for closeTo.
constexpr uint32_t kAllChannels = 0xFFFFFFFFu;
constexpr uint32_t kColourChannels = 0x00FFFFFFu;

// A visible window with a client area of exactly width x height, so that a windowed device on it
// gets a back buffer of that size.
inline HWND createWindow(const char* title, int clientWidth, int clientHeight) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "Veldana Device Test";
    RegisterClassA(&windowClass);  // fails harmlessly once the class exists
    RECT rect = {0, 0, clientWidth, clientHeight};
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    return CreateWindowExA(0, windowClass.lpszClassName, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                           rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, windowClass.hInstance,
                           nullptr);
}

// The pixels of a surface as 0xAARRGGBB, row after row.
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool empty() const { return pixels.empty(); }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A render-target surface read back through a system-memory copy (GetRenderTargetData); empty
// when the device cannot copy it.
inline Image readSurface(IDirect3DSurface9* surface) {
    Image image;
    IDirect3DDevice9* device = CD3D::getDevice();
    D3DSURFACE_DESC desc;
    if (!device || !surface || FAILED(surface->GetDesc(&desc))) return image;
    IDirect3DSurface9* copy = nullptr;
    if (SUCCEEDED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                      nullptr)) &&
        SUCCEEDED(device->GetRenderTargetData(surface, copy))) {
        D3DLOCKED_RECT locked;
        if (SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            image.width = static_cast<int>(desc.Width);
            image.height = static_cast<int>(desc.Height);
            image.pixels.resize(static_cast<size_t>(image.width) * image.height);
            for (int y = 0; y < image.height; ++y) {
                const uint32_t* row =
                    reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + locked.Pitch * y);
                for (int x = 0; x < image.width; ++x) image.pixels[static_cast<size_t>(y) * image.width + x] = row[x];
            }
            copy->UnlockRect();
        }
    }
    if (copy) copy->Release();
    return image;
}

// The device's back buffer.
inline Image readBackBuffer() {
    IDirect3DDevice9* device = CD3D::getDevice();
    IDirect3DSurface9* back = nullptr;
    if (!device || FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) return Image();
    Image image = readSurface(back);
    back->Release();
    return image;
}

// One pixel of a surface or of the back buffer; kUnreadable when it cannot be read.
inline uint32_t surfacePixel(IDirect3DSurface9* surface, int x, int y) {
    const Image image = readSurface(surface);
    return image.empty() || x >= image.width || y >= image.height ? kUnreadable : image.at(x, y);
}
inline uint32_t backBufferPixel(int x, int y) {
    const Image image = readBackBuffer();
    return image.empty() || x >= image.width || y >= image.height ? kUnreadable : image.at(x, y);
}

// Every channel of mask within tolerance of the wanted value (a software renderer's rounding).
inline ::testing::AssertionResult closeTo(uint32_t got, uint32_t want, int tolerance,
                                          uint32_t mask = kAllChannels) {
    for (int shift = 0; shift < 32; shift += 8) {
        if (((mask >> shift) & 0xFF) == 0) continue;
        const int a = static_cast<int>((got >> shift) & 0xFF), b = static_cast<int>((want >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "0x%08X instead of 0x%08X", static_cast<unsigned>(got & mask),
                          static_cast<unsigned>(want & mask));
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

// The engine's device (CD3D::init) on a window of the fixture's client size, freed after each
// test. Fixtures that need more set-up call SetUp first and stop on a fatal failure.
class EngineDeviceTest : public ::testing::Test {
protected:
    explicit EngineDeviceTest(int clientWidth = 320, int clientHeight = 240)
        : width(clientWidth), height(clientHeight) {}

    void SetUp() override {
        _putenv("VELDANA_NO_MESSAGEBOX=1");
        window = createWindow("Veldana Device Test", width, height);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(d3d.initDirect3D());
        CD3D::DisplaySettings settings;
        ASSERT_EQ(d3d.init(nullptr, settings, "Veldana Device Test", window, false), window);
        device = CD3D::getDevice();
        ASSERT_NE(device, nullptr);
    }
    void TearDown() override {
        if (device) {
            d3d.free();
            d3d.releaseDirect3D();
        }
        if (window) DestroyWindow(window);
    }

    const int width, height;
    CD3D& d3d = CD3D::get();
    HWND window = nullptr;
    IDirect3DDevice9* device = nullptr;
};

}  // namespace PixelTest
