// Test-only stand-in for the shell's desktop: the window chain Progman > SHELLDLL_DefView >
// SysListView32 that Wine does not provide. Progman covers the screen, the other two cover
// their parent's client area. As the shell's desktop view does, SHELLDLL_DefView answers
// WM_CONTEXTMENU with the desktop's own menu at the message's point (the background menu of the
// shell's desktop root) and carries out the choice. Runs until Progman is closed.
#include <windows.h>
#include <shlobj.h>

namespace {

void showDesktopMenu(HWND view, LPARAM point) {
    IShellFolder* desktop = nullptr;
    IContextMenu* menu = nullptr;
    if (SUCCEEDED(SHGetDesktopFolder(&desktop)) && desktop) {
        desktop->CreateViewObject(view, IID_IContextMenu, reinterpret_cast<void**>(&menu));
        desktop->Release();
    }
    if (!menu) return;
    HMENU popup = CreatePopupMenu();
    if (popup && SUCCEEDED(menu->QueryContextMenu(popup, 0, 1, 0x7FFF, CMF_NORMAL))) {
        SetForegroundWindow(view);
        const int x = (short)LOWORD(point), y = (short)HIWORD(point);
        const UINT id = (UINT)TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, 0, view, nullptr);
        if (id != 0) {
            CMINVOKECOMMANDINFO info = {};
            info.cbSize = sizeof(info);
            info.hwnd = view;
            info.lpVerb = MAKEINTRESOURCEA(id - 1);
            info.nShow = SW_SHOWNORMAL;
            menu->InvokeCommand(&info);
        }
    }
    if (popup) DestroyMenu(popup);
    menu->Release();
}

LRESULT CALLBACK defViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CONTEXTMENU) {
        showDesktopMenu(window, lParam);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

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
    CoInitialize(nullptr);
    // The list view gets a plain colour so that screenshots show where the desktop is.
    if (!registerClass(instance, "Progman", progmanProc, nullptr) ||
        !registerClass(instance, "SHELLDLL_DefView", defViewProc, nullptr) ||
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
