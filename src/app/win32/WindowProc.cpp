// The main window's procedure: turns buttons, keys, dropped files, shell notifications, tray
// messages and menu commands into calls on the desktop and the application. The main loop polls
// the cursor; mouse moves only tell the desktop's idle time of moves between two of its tests.
#include "app/win32/Application.h"

#include "app/InfoToolTip.h"
#include "app/ResizeRule.h"
#include "app/win32/AppCommands.h"
#include "app/win32/WorkspaceCalls.h"
#include "base/Log.h"
#include "base/Registry.h"
#include "base/win32/WideText.h"
#include "render/CD3D.h"
#include "widgets/Widget.h"
#include "workspace/MenuCommands.h"
#include "workspace/win32/ShellNotifications.h"
#include "SettingsControlIds.h"

#include <shellapi.h>

#include <vector>

namespace {

const UINT kTrayMessage = WM_USER + 1;
const UINT kShellNotifyMessage = Workspace::ShellNotifications::kMessage;
const UINT kMaxDroppedName = 260;

void onSize(HWND window, WPARAM sizeType) {
    RECT client = {0, 0, 0, 0};
    GetClientRect(window, &client);
    if (!ResizeRule::resetsDevice(CD3D::getDevice() != nullptr, sizeType == SIZE_MINIMIZED,
                                  client.right, client.bottom))
        return;
    CD3D::get().reset();
    Log::info("Back buffer: %u x %u", (unsigned)CD3D::backBufferWidth,
              (unsigned)CD3D::backBufferHeight);
    Widget::updateAll();
    Application::get().drawFrame();
}

// The desktop's keys are the workspace's; before it is initialised there is nothing to act on.
void onKeyDown(WPARAM key) {
    if (WorkspaceCalls::onKeyDown((unsigned)key)) Application::get().requestRedraw();
}

// Files dropped from another program go to the desktop. The names are read wide: the ANSI form
// turns what the code page lacks into "?".
void onDropFiles(HDROP drop) {
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    std::vector<String> paths;
    wchar_t name[kMaxDroppedName + 1];
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, name, kMaxDroppedName + 1);
        if (length > 0 && length <= kMaxDroppedName)
            paths.push_back(WideText::fromWide(name, (int)length));
    }
    DragFinish(drop);
    WorkspaceCalls::onDropFiles(paths);
}

// After a change of language: the balloon, the tray menu and the widgets' layout in the new
// texts, shown in the next frame.
void refreshTexts(Application& application) {
    if (InfoToolTip* tips = application.getInfoToolTip()) tips->refreshTexts();
    application.getTrayMenu().build();
    Widget::updateAll();
    application.requestRedraw();
    Log::info("Texts refreshed for the current language");
}

// The pointer chosen for the room; the frame of the windowed mode keeps the system's pointers
// (the resize arrows on its border). True when the message is answered.
bool onSetCursor(LPARAM lParam) {
    if (LOWORD(lParam) != HTCLIENT) return false;
    SetCursor(Application::get().getCursor());
    return true;
}

// A mouse move tells the desktop's idle time of a move between two of its tests.
void onMouseMove(HWND window, LPARAM lParam) {
    POINT at = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
    ClientToScreen(window, &at);
    WorkspaceCalls::notePointer((uint32_t)GetMessageTime(), (int)at.x, (int)at.y);
}

// The window holds the pointer from the first press to the last release, so that a release
// outside it still ends the grab (the window may shrink under a held icon when the display
// changes, and the pointer may leave it during a drag).
void holdPointer(HWND window) {
    if (GetCapture() != window) SetCapture(window);
}

void letPointerGo() {
    if (!WorkspaceCalls::leftButton() && !WorkspaceCalls::rightButton()) ReleaseCapture();
}

// Another window took the pointer (a menu, a dialog, another program) and with it the release:
// the buttons the desktop still holds are let go, or the grab would follow the pointer after
// the user's release. The desktop updates at the next pass: this can arrive inside one of its
// own calls (a menu opened from an icon).
void onPointerTaken() {
    const bool left = WorkspaceCalls::leftButton(), right = WorkspaceCalls::rightButton();
    if (!left && !right) return;
    Log::info("The pointer was taken while a button was held; the buttons are let go");
    if (left) WorkspaceCalls::onLeftButtonUp();
    if (right) WorkspaceCalls::onRightButtonUp();
    Application::get().requestRedraw();
}

// A button message takes effect before the next pass: the desktop updates at once.
void onButton(HWND window, UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
        holdPointer(window);
        WorkspaceCalls::onLeftButtonDown();
        break;
    case WM_LBUTTONUP: WorkspaceCalls::onLeftButtonUp(); break;
    case WM_RBUTTONDOWN:
        holdPointer(window);
        WorkspaceCalls::onRightButtonDown();
        break;
    default: WorkspaceCalls::onRightButtonUp(); break;
    }
    WorkspaceCalls::update();
    Application::get().requestRedraw();
    if (message == WM_LBUTTONUP || message == WM_RBUTTONUP) letPointerGo();
}

void onContextMenu() {
    WorkspaceCalls::onContextMenu();
    Application::get().requestRedraw();
}

void onDoubleClick() {
    WorkspaceCalls::onDoubleClick();
    Application::get().requestRedraw();
}

// The program's menu commands; true for the exit, which the window answers with 0.
bool onCommand(HWND window, uint32_t id) {
    Application::get().requestRedraw();
    AppCommands commands(window);
    MenuCommands::execute(id, commands);
    return id == MenuCommands::Exit;
}

void onTrayMessage(WPARAM wParam, LPARAM lParam) {
    Application& application = Application::get();
    if (application.getTrayIcon().onMessage(wParam, lParam, application.getTrayMenu()) ==
        TrayRecord::Event::BalloonClick)
        application.openHomePage();
}

}  // namespace

LRESULT CALLBACK Application::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: Registry::refreshAutostart("Veldana"); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_SIZE: onSize(hwnd, wParam); break;
    case WM_PAINT: get().drawFrame(); break;
    case WM_SETCURSOR:
        if (onSetCursor(lParam)) return TRUE;
        break;
    case WM_MOUSEMOVE: onMouseMove(hwnd, lParam); break;
    case WM_CONTEXTMENU: onContextMenu(); return -1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: onButton(hwnd, message); break;
    case WM_CAPTURECHANGED:
        if ((HWND)lParam != hwnd) onPointerTaken();
        break;
    case WM_LBUTTONDBLCLK: onDoubleClick(); break;
    case WM_KEYDOWN: onKeyDown(wParam); break;
    case WM_DROPFILES: onDropFiles((HDROP)wParam); break;
    case WM_COMMAND:
        if (onCommand(hwnd, LOWORD(wParam))) return 0;
        break;
    case kTrayMessage: onTrayMessage(wParam, lParam); break;
    case kShellNotifyMessage: WorkspaceCalls::onShellNotify(wParam, lParam); break;
    case WM_SETTINGS_REFRESH_TEXTS: refreshTexts(get()); return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}
