// Entry point of Veldana.exe.
#include <windows.h>

static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = "Veldana Window Class";
    if (!RegisterClassA(&windowClass)) return -1;
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "Veldana",
                                  WS_VISIBLE | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW, 10, 10, 1280,
                                  1024, nullptr, nullptr, instance, nullptr);
    if (!window) return -1;
    ShowWindow(window, showCommand);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    UnregisterClassA(windowClass.lpszClassName, instance);
    return (int)message.wParam;
}
