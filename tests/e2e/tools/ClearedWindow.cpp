// Test-only program: fills a 200 x 150 window at (50, 50) of its parent with one colour, drawn
// the way the program draws its frames (a windowed Direct3D 9 device on that window, Clear and
// Present about every 50 ms) or with GDI (FillRect on the window's DC), until the window is
// closed (WM_CLOSE) or the given seconds have passed.
//
//     ClearedWindow.exe d3d|gdi top|child|PARENT RRGGBB [seconds]
//
// top: the window is a top-level popup; child: a child of a top-level popup of this program;
// PARENT: a child of that window handle (decimal or 0x hex), which may belong to another
// process. Prints "window <handle>", then "frames 1" and "frames 20" once that many frames were
// drawn and handed to the window without an error; exits 0, or 2 when the window or the device
// cannot be made.
#include <windows.h>
#include <d3d9.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kWidth = 200, kHeight = 150;

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // No background of its own: what shows is what was drawn.
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProcA(window, message, wParam, lParam);
}

void pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const bool direct3D = std::strcmp(argv[1], "d3d") == 0;
    const unsigned long rgb = std::strtoul(argv[3], nullptr, 16);
    const BYTE red = BYTE(rgb >> 16), green = BYTE(rgb >> 8), blue = BYTE(rgb);
    const DWORD seconds = argc > 4 ? (DWORD)std::atoi(argv[4]) : 20;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = "ClearedWindow";
    if (!RegisterClassA(&windowClass)) return 2;

    HWND window = nullptr;
    if (std::strcmp(argv[2], "top") == 0) {
        window = CreateWindowExA(0, "ClearedWindow", "top", WS_POPUP | WS_VISIBLE, 50, 50, kWidth, kHeight,
                                 nullptr, nullptr, instance, nullptr);
    } else {
        HWND parent = nullptr;
        if (std::strcmp(argv[2], "child") == 0)
            parent = CreateWindowExA(0, "ClearedWindow", "parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                     400, 300, nullptr, nullptr, instance, nullptr);
        else
            parent = (HWND)(UINT_PTR)std::strtoul(argv[2], nullptr, 0);
        if (!parent) return 2;
        window = CreateWindowExA(0, "ClearedWindow", "child", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 50, 50,
                                 kWidth, kHeight, parent, nullptr, instance, nullptr);
    }
    if (!window) return 2;
    std::printf("window %lu\n", (unsigned long)(UINT_PTR)window);
    std::fflush(stdout);

    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    if (direct3D) {
        d3d = Direct3DCreate9(D3D_SDK_VERSION);
        if (!d3d) return 2;
        D3DPRESENT_PARAMETERS parameters = {};
        parameters.BackBufferWidth = kWidth;
        parameters.BackBufferHeight = kHeight;
        parameters.BackBufferFormat = D3DFMT_A8R8G8B8;
        parameters.BackBufferCount = 1;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.hDeviceWindow = window;
        parameters.Windowed = TRUE;
        parameters.EnableAutoDepthStencil = TRUE;
        parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
        if (FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                     &parameters, &device))) {
            d3d->Release();
            return 2;
        }
    }

    int frames = 0;
    const DWORD end = GetTickCount() + seconds * 1000;
    while ((int)(end - GetTickCount()) > 0) {
        pump();
        if (!IsWindow(window)) break;
        bool ok;
        if (device) {
            device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(red, green, blue), 1.0f, 0);
            device->BeginScene();
            device->EndScene();
            ok = SUCCEEDED(device->Present(nullptr, nullptr, nullptr, nullptr));
        } else {
            HDC dc = GetDC(window);
            RECT client;
            GetClientRect(window, &client);
            HBRUSH brush = CreateSolidBrush(RGB(red, green, blue));
            ok = dc && FillRect(dc, &client, brush);
            DeleteObject(brush);
            if (dc) ReleaseDC(window, dc);
        }
        if (ok && (++frames == 1 || frames == 20)) {
            std::printf("frames %d\n", frames);
            std::fflush(stdout);
        }
        Sleep(50);
    }
    if (device) device->Release();
    if (d3d) d3d->Release();
    if (IsWindow(window)) DestroyWindow(window);
    return 0;
}
