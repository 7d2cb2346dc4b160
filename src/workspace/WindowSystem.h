// What the workspace asks of the window system around it: the millisecond clock, one reading of
// the pointer (the cursor in screen and client pixels, the window under it, the left button),
// the cursor's visibility, Ctrl and Shift, a later redraw of the main window, its menus and
// commands, and the shell's own desktop view (its refresh and its menu). What the application
// holds (the pointer's shape, the frame drawn at once, the tips balloon) is asked of it
// (Workspace::ApplicationLink). Windows answers with the user32 and winmm calls; tests install a
// fake with use().
#pragma once

#include "base/KeyState.h"
#include "base/PointerReading.h"
#include "base/String.h"
#include "base/vec2d.h"
#include "workspace/ShellMenuCommand.h"
#include "workspace/Workspace.h"

#include <cstdint>
#include <vector>

class Workspace::WindowSystem {
public:
    // Pointer shapes over the room, as the application shows them.
    enum Pointer { arrow = 0, move = 1, rotate = 2 };

    struct Point {
        int32_t x = 0;
        int32_t y = 0;
    };

    // One of the program's items of a popup menu: a command, a submenu (its command unused) or,
    // with command 0 and no submenu, a separator.
    struct MenuItem {
        String text;
        uint32_t command = 0;
        bool checked = false;
        std::vector<MenuItem> submenu;

        // A command of the program's table (MenuCommands) under its text in the current language.
        static MenuItem forCommand(uint32_t id, bool checked = false);
    };

    virtual ~WindowSystem() = default;

    // The window system in use: the one installed by use(), else the platform's.
    static WindowSystem& current();
    // Installs one (tests); null goes back to the platform's.
    static void use(WindowSystem* system);
    static WindowSystem& platform();

    virtual uint32_t now() = 0;
    // The cursor, the main window's place under it and the left button, read together.
    virtual PointerReading readPointer() = 0;
    virtual void showCursor(bool show) = 0;
    virtual KeyState readKeys() = 0;
    // The main window's whole client area is drawn again.
    virtual void invalidate() = 0;
    // F5 to the shell's desktop list view, then its own desktop menu at the screen point (the
    // point packed with PointerInput::packPoint). Where the shell has no desktop view, the
    // shell's background menu of the desktop folder at the cursor, owned by the main window;
    // returns when it has closed.
    virtual void showDesktopMenu(const Point& screen) = 0;
    // A popup at the cursor, owned by the main window: the shell's menu of shellItems (none when
    // empty), then the items. A chosen program command reaches the window procedure as
    // WM_COMMAND. A chosen shell command's verb goes to the filter first (when given), which
    // answers true for a verb it has carried out itself; the shell's cut and copy put paths on
    // the clipboard (none given: the shell's own cut and copy run). Returns when the menu has
    // closed.
    virtual void trackMenu(const std::vector<String>& shellItems, const std::vector<MenuItem>& items,
                           const std::vector<String>& paths, ShellMenuCommand::VerbFilter filter) = 0;
    // A command to the main window, as if chosen from a menu.
    virtual void postCommand(uint32_t command) = 0;
};
