// The window system of Windows: timeGetTime, the pointer through user32, the main window (the
// device's window) and the shell's desktop view (Progman > SHELLDLL_DefView > SysListView32),
// which may be absent (a test desktop, Wine).
#include "workspace/WindowSystem.h"

#include "workspace/PointerInput.h"
#include "workspace/Shell.h"
#include "workspace/win32/Menu.h"

#include "render/CD3D.h"

#include <windows.h>
#include <mmsystem.h>

namespace {
// Null while there is no window, so callers test the result; it is asked for on each use and not
// kept.
HWND mainWindow() { return reinterpret_cast<HWND>(CD3D::get().window); }

// The program's items after what the popup holds; a separator only below something.
void appendItems(Workspace::Menu& menu, const std::vector<Workspace::WindowSystem::MenuItem>& items) {
    for (const Workspace::WindowSystem::MenuItem& item : items) {
        if (!item.submenu.empty()) {
            Workspace::Menu submenu;
            submenu.recreate();
            appendItems(submenu, item.submenu);
            menu.appendPopup(item.text, submenu);
        } else if (item.command == 0) {
            if (menu.getHandle() && GetMenuItemCount(menu.getHandle()) > 0) menu.appendSeparator();
        } else {
            menu.appendItem(item.text, UINT(item.command));
            if (item.checked) menu.checkItem(true, UINT(item.command));
        }
    }
}

// Null when either window is missing, which showDesktopMenu takes as nothing to do.
HWND desktopView() {
    HWND progman = FindWindowA("Progman", nullptr);
    return progman ? FindWindowExA(progman, nullptr, "SHELLDLL_DefView", nullptr) : nullptr;
}

class Win32WindowSystem : public Workspace::WindowSystem {
public:
    // Wraps to 0 after 2^32 milliseconds, about 49.7 days. Unsigned differences survive that: 5 -
    // 4294967290 gives 11.
    uint32_t now() override { return timeGetTime(); }

    // A failed GetCursorPos leaves the cursor at the screen's origin.
    // Without a main window the client point is the screen point and nothing of ours is under it.
    PointerReading readPointer() override {
        PointerReading reading;
        POINT p{0, 0};
        GetCursorPos(&p);
        reading.screenX = int32_t(p.x);
        reading.screenY = int32_t(p.y);
        if (const HWND window = mainWindow()) {
            // Must come before ScreenToClient, which converts p in place: WindowFromPoint needs
            // screen coordinates.
            const HWND under = WindowFromPoint(p);
            reading.overWindow = under == window;
            // A child window under the pointer counts too: GA_ROOT climbs from it through its
            // parents to the top-level window.
            reading.overWindowOrChild = reading.overWindow || (under && GetAncestor(under, GA_ROOT) == window);
            ScreenToClient(window, &p);
        }
        reading.clientX = int32_t(p.x);
        reading.clientY = int32_t(p.y);
        // The high bit means down. The state is that of the last input message this thread has
        // taken from its queue, not of this very moment.
        reading.leftDown = (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
        return reading;
    }

    // Windows keeps a counter here, not a switch: each hide takes one off, each show adds one, and
    // the cursor is visible from 0 up. Calls must therefore balance.
    void showCursor(bool show) override { ShowCursor(show ? TRUE : FALSE); }

    KeyState readKeys() override {
        KeyState keys;
        keys.update();
        return keys;
    }

    void invalidate() override {
        if (HWND window = mainWindow()) InvalidateRect(window, nullptr, TRUE);
    }

    // The shell's desktop view shows its own menu. Where the shell has none (Wine's has not),
    // the menu of the desktop folder's background is tracked here: the folder the desktop
    // shows, which its paste and new fill (the desktop's root offers the same entries, but
    // Wine's pastes nothing).
    void showDesktopMenu(const Point& screen) override {
        const HWND view = desktopView();
        if (!view) {
            const String folder = Workspace::Shell::current().getSpecialFolderPath(Workspace::Shell::kDesktopDirectory);
            Workspace::Menu menu;
            if (!folder.isEmpty() && menu.createFolderMenu(folder)) menu.track(mainWindow(), nullptr, {});
            return;
        }
        if (HWND list = FindWindowExA(view, nullptr, "SysListView32", nullptr)) {
            PostMessageA(list, WM_KEYDOWN, VK_F5, 0);
            PostMessageA(list, WM_KEYUP, VK_F5, 0);
        }
        PostMessageA(view, WM_CONTEXTMENU, WPARAM(mainWindow()), LPARAM(PointerInput::packPoint(screen.x, screen.y)));
    }

    void trackMenu(const std::vector<String>& shellItems, const std::vector<MenuItem>& items,
                   const std::vector<String>& paths, Workspace::ShellMenuCommand::VerbFilter filter) override {
        Workspace::Menu menu;
        if (shellItems.empty()) {
            menu.recreate();
        } else {
            menu.createShellMenu(shellItems);
        }
        appendItems(menu, items);
        menu.track(mainWindow(), filter, paths);
    }

    // The command is handled later by the message loop, not inside this call. It has to fit in 16
    // bits, because the high word of WPARAM tells where a WM_COMMAND came from, with 0 for a menu.
    void postCommand(uint32_t command) override {
        if (HWND window = mainWindow()) PostMessageA(window, WM_COMMAND, WPARAM(command), 0);
    }
};
}  // namespace

// The one instance is built on the first call and shared by all callers.
Workspace::WindowSystem& Workspace::WindowSystem::platform() {
    static Win32WindowSystem system;
    return system;
}
