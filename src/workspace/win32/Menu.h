// The program's popup menus: its own entries only (the tray menu, the extra menu), or the
// shell's context menu of some items followed by the program's entries (the icon and
// wastebasket menus). Tracking shows the popup at the cursor and carries out the choice:
// ShellMenuCommand decides, the program's ids go to the owner as WM_COMMAND. While a shell part
// is open, the owner's window procedure is subclassed so the shell can draw its own items.
#pragma once

#include "base/String.h"
#include "workspace/ShellMenuCommand.h"
#include "workspace/Workspace.h"

#include <vector>

#include <windows.h>

class Workspace::Menu {
public:
    Menu() = default;
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    void destroy();
    // An empty popup in place of the one held.
    void recreate();
    // A popup that starts with the shell's menu of the items; without one (the shell offers
    // none, or the items are of different folders) an empty popup. True with a shell part.
    bool createShellMenu(const std::vector<String>& paths);
    bool createShellMenu(const String& path) { return createShellMenu(std::vector<String>{path}); }
    // The shell's background menu of a folder (view, paste, new, properties ...); an empty
    // popup when the shell offers none. True with a shell part.
    bool createFolderMenu(const String& folder);

    void appendItem(const String& text, UINT id);
    void appendSeparator();
    // The popup takes the submenu's handle, which the submenu no longer destroys.
    void appendPopup(const String& text, Menu& submenu);
    void checkItem(bool checked, UINT id);
    void removeItem(UINT id);

    HMENU getHandle() const { return handle; }
    bool hasShellMenu() const { return shellMenu != nullptr; }

    // Shows the popup at the cursor for owner and carries out the chosen id; paths are those
    // the shell part was made for (cut and copy put them on the clipboard). A popup with a
    // shell part is destroyed afterwards: it is tracked once.
    ShellMenuCommand::Action track(HWND owner, ShellMenuCommand::VerbFilter filter,
                                   const std::vector<String>& paths);

private:
    // The shell's part as the popup; without one (the shell offers none) an empty popup of the
    // program's own, and false.
    bool adopt(ShellContextMenu* shell);

    static LRESULT CALLBACK subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HMENU handle = nullptr;
    ShellContextMenu* shellMenu = nullptr;
};
