// Test-only stand-in for the shell's desktop: the window chain Progman > SHELLDLL_DefView >
// SysListView32 that Wine does not provide. Progman covers the screen, the other two cover
// their parent's client area. Runs until Progman is closed.
#include <windows.h>

namespace {

LRESULT CALLBACK progmanProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool registerClass(HINSTANCE instance, const char* name, WNDPROC proc, HBRUSH background) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = proc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    return RegisterClassA(&windowClass) != 0;
}

HWND createChildCovering(HWND parent, const char* className, HINSTANCE instance) {
    RECT client;
    GetClientRect(parent, &client);
    return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                           client.right, client.bottom, parent, nullptr, instance, nullptr);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // The list view gets a plain colour so that screenshots show where the desktop is.
    if (!registerClass(instance, "Progman", progmanProc, nullptr) ||
        !registerClass(instance, "SHELLDLL_DefView", DefWindowProcA, nullptr) ||
        !registerClass(instance, "SysListView32", DefWindowProcA, CreateSolidBrush(RGB(0, 96, 128))))
        return 1;
    HWND progman = CreateWindowExA(WS_EX_TOOLWINDOW, "Progman", "Program Manager",
                                   WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                   GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                   nullptr, nullptr, instance, nullptr);
    if (!progman) return 2;
    SetWindowPos(progman, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    HWND defView = createChildCovering(progman, "SHELLDLL_DefView", instance);
    if (!defView || !createChildCovering(defView, "SysListView32", instance)) return 3;
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return (int)message.wParam;
}
