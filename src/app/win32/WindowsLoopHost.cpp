// The main loop's steps on Windows.
#include "app/win32/WindowsLoopHost.h"

#include "app/InfoToolTip.h"
#include "app/win32/Application.h"
#include "app/win32/WorkspaceCalls.h"
#include "base/Log.h"
#include "render/CD3D.h"
#include "settings/Settings.h"
#include "settings/win32/DialogTools.h"
#include "widgets/Widget.h"
#include "workspace/WindowSystem.h"

#include <mmsystem.h>

uint32_t WindowsLoopHost::now() { return timeGetTime(); }

// The main window is the device's window, which the window system reads the pointer for. Keys
// reach the program only while the cursor is over its window.
PointerReading WindowsLoopHost::readPointer() {
    const PointerReading pointer = Workspace::WindowSystem::current().readPointer();
    if (pointer.overWindow) SetFocus(window);
    return pointer;
}

// Only the main window's messages: modal dialogs and menus pump their own. The quit message is
// a message of the thread, not of the window, so it is looked for on its own after the window's.
bool WindowsLoopHost::pump(int* quitCode) {
    MSG message = {};
    while (PeekMessageA(&message, window, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            *quitCode = (int)message.wParam;
            return true;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        *quitCode = (int)message.wParam;
        return true;
    }
    return false;
}

bool WindowsLoopHost::windowExists() { return IsWindow(window) != FALSE; }

void WindowsLoopHost::updatePickRay(const PointerReading& pointer) { WorkspaceCalls::updatePickRay(pointer); }

bool WindowsLoopHost::readDesktopRect(MainLoop::Rect* rect) {
    if (windowed) return false;
    HWND listView = DialogTools::getDesktopHandles().listView;
    RECT client = {0, 0, 0, 0};
    if (!listView || !GetClientRect(listView, &client)) return false;
    *rect = {(int)client.left, (int)client.top, (int)client.right, (int)client.bottom};
    return true;
}

void WindowsLoopHost::resizeWindow(const MainLoop::Rect& rect) {
    Log::info("Desktop size: %i x %i", rect.right, rect.bottom);
    SetWindowPos(window, HWND_BOTTOM, 0, 0, rect.right, rect.bottom, SWP_NOMOVE);
}

// The balloon is hidden until its timer opens it, and the widgets' update pass skips hidden
// widgets, so its timer runs here.
void WindowsLoopHost::runTimers(uint32_t now) {
    Application& application = Application::get();
    if (InfoToolTip* tips = application.getInfoToolTip()) {
        const bool wasShown = tips->isShown();
        tips->update(now);
        if (!wasShown && tips->isShown())
            Log::info("Tip %i of %i opens", tips->state().getCurrent(), tips->state().getCount());
    }
    application.checkForUpdate(now);
}

void WindowsLoopHost::updateWorkspace(const PointerReading& pointer) { WorkspaceCalls::update(pointer); }

RedrawRule::Inputs WindowsLoopHost::readState(const PointerReading& pointer) {
    const Settings& settings = Settings::get();
    RedrawRule::Inputs inputs;
    inputs.pointerEffects = settings.getFadeInFilenames() != 0 || settings.getDynMousePointer() != 0;
    // One question to the balloon at rest; the reason is told apart only while it needs frames.
    InfoToolTip* tips = Application::get().getInfoToolTip();
    if (tips && tips->needsFrames(pointer.clientX, pointer.clientY)) {
        inputs.tipsFading = tips->getFadeState() != Widget::kFadeNone;
        inputs.tipsDragged = tips->isDragging() != 0;
        inputs.cursorOverTips = tips->isUnderCursor(pointer.clientX, pointer.clientY);
    }
    inputs.resting = !WorkspaceCalls::needsRedraw();
    inputs.leftButton = WorkspaceCalls::leftButton();
    inputs.rightButton = WorkspaceCalls::rightButton();
    return inputs;
}

void WindowsLoopHost::drawFrame() { Application::get().drawFrame(); }

MainLoop::TimedWork WindowsLoopHost::readTimedWork(uint32_t now) {
    Application& application = Application::get();
    MainLoop::TimedWork work;
    work.workspace = WorkspaceCalls::untilTimedWork(now);
    if (InfoToolTip* tips = application.getInfoToolTip()) work.tipsStart = tips->state().untilStart(now);
    work.updateCheck = application.untilUpdateCheck(now);
    // A reset that could not finish is tried again by the check after the rest.
    if (CD3D::get().isResetPending()) work.deviceCheck = 0;
    return work;
}

// Any message of the thread ends the rest: input, posted messages, the shell's notifications.
void WindowsLoopHost::rest(uint32_t ms) { MsgWaitForMultipleObjects(0, nullptr, FALSE, ms, QS_ALLINPUT); }

void WindowsLoopHost::checkDevice() { CD3D::get().checkDevice(); }
