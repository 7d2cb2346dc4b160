// The widgets on Windows: the back buffer of the engine's device, the cursor and the left button
// polled through Win32, and the device states of the 2D pass.
#include "widgets/WidgetPlatform.h"

#include "render/CD3D.h"
#include "render/Camera.h"
#include "render/RenderBackend.h"

#include <d3d9.h>
#include <windows.h>

namespace {
class Win32WidgetPlatform : public WidgetPlatform {
public:
    void backBufferSize(uint32_t& width, uint32_t& height) override {
        if (CD3D::getDevice() && CD3D::backBufferWidth && CD3D::backBufferHeight) {
            width = CD3D::backBufferWidth;
            height = CD3D::backBufferHeight;
        } else {
            WidgetPlatform::backBufferSize(width, height);
        }
    }

    Input readInput() override {
        Input input;
        POINT point = {0, 0};
        if (GetCursorPos(&point)) {
            HWND window = CD3D::get().window;
            input.overDevice = window && WindowFromPoint(point) == window;
            if (window) ScreenToClient(window, &point);
            input.clientX = point.x;
            input.clientY = point.y;
        }
        input.leftDown = (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
        return input;
    }

    void beginWidgetPass() override {
        IDirect3DDevice9* device = CD3D::getDevice();
        if (!device) return;
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
        device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
        Camera::get().suspendFog(0);
    }

    void endWidgetPass() override {
        IDirect3DDevice9* device = CD3D::getDevice();
        if (!device) return;
        device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
        device->SetRenderState(D3DRS_ZENABLE, TRUE);
        device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
        device->SetRenderState(D3DRS_LIGHTING, TRUE);
        if (Camera::get().fogEnabled) RenderBackend::current().setRangeFog(true);
    }
};
}  // namespace

WidgetPlatform& WidgetPlatform::platform() {
    static Win32WidgetPlatform win32;
    return win32;
}
