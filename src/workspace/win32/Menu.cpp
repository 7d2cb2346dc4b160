// Popup menus with the shell's part.
#include "workspace/win32/Menu.h"

#include "base/Log.h"
#include "workspace/win32/ShellContextMenu.h"

namespace {

// The menu being tracked and the owner's own procedure, for the subclass procedure, which has
// no other way to reach them. One popup is open at a time, on the main thread.
Workspace::ShellContextMenu* trackedMenu = nullptr;
// Non-null also means that an owner window is subclassed at the moment.
WNDPROC ownerProc = nullptr;

}  // namespace

Workspace::Menu::~Menu() { destroy(); }

// With a shell part, handle is only a second name for the popup that part owns, so exactly one
// branch may destroy it. Clearing both members makes a repeated call harmless.
void Workspace::Menu::destroy() {
    if (shellMenu) {
        delete shellMenu;  // destroys the popup it filled, which is handle
        shellMenu = nullptr;
    } else if (handle) {
        DestroyMenu(handle);
    }
    handle = nullptr;
}

void Workspace::Menu::recreate() {
    destroy();
    handle = CreatePopupMenu();
}

bool Workspace::Menu::createShellMenu(const std::vector<String>& paths) {
    destroy();
    return adopt(ShellContextMenu::forItems(paths));
}

bool Workspace::Menu::createFolderMenu(const String& folder) {
    destroy();
    return adopt(ShellContextMenu::forFolder(folder));
}

bool Workspace::Menu::adopt(ShellContextMenu* shell) {
    shellMenu = shell;
    handle = shellMenu ? shellMenu->getPopup() : CreatePopupMenu();
    return shellMenu != nullptr;
}

void Workspace::Menu::appendItem(const String& text, UINT id) {
    if (handle) AppendMenuA(handle, MF_STRING, id, text.c_str());
}

void Workspace::Menu::appendSeparator() {
    if (handle) AppendMenuA(handle, MF_SEPARATOR, 0, nullptr);
}

void Workspace::Menu::appendPopup(const String& text, Menu& submenu) {
    if (!handle || !submenu.handle) return;
    // A shell part would destroy its popup when deleted, so the popup is taken from it before the
    // parent menu becomes its owner.
    HMENU sub = submenu.shellMenu ? submenu.shellMenu->takePopup() : submenu.handle;
    if (AppendMenuA(handle, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text.c_str())) {
        submenu.handle = nullptr;
        submenu.destroy();
    } else if (submenu.shellMenu) {
        // The append failed and the shell part has already given the popup up, so nobody else
        // would destroy it. A plain submenu simply keeps its handle.
        DestroyMenu(sub);
        submenu.handle = nullptr;
        submenu.destroy();
    }
}

void Workspace::Menu::checkItem(bool checked, UINT id) {
    if (handle) CheckMenuItem(handle, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void Workspace::Menu::removeItem(UINT id) {
    if (handle) RemoveMenu(handle, id, MF_BYCOMMAND);
}

Workspace::ShellMenuCommand::Action Workspace::Menu::track(HWND owner,
                                                          ShellMenuCommand::VerbFilter filter,
                                                          const std::vector<String>& paths) {
    if (!handle) return ShellMenuCommand::cancelled;
    POINT cursor = {};
    GetCursorPos(&cursor);
    // The popup closes on a click elsewhere only when its owner is in the foreground.
    SetForegroundWindow(owner);
    const bool subclass = shellMenu && shellMenu->getVersion() >= 2 && owner && !ownerProc;
    if (subclass) {
        trackedMenu = shellMenu;
        ownerProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
            owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Menu::subclassProc)));
        if (!ownerProc) trackedMenu = nullptr;
    }
    const int id = int(TrackPopupMenu(handle, TPM_RETURNCMD | TPM_RIGHTBUTTON, cursor.x,
                                      cursor.y, 0, owner, nullptr));
    if (ownerProc) {
        SetWindowLongPtrA(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ownerProc));
        ownerProc = nullptr;
        trackedMenu = nullptr;
    }
    if (shellMenu) shellMenu->setOwner(owner);
    const ShellMenuCommand::Action action = ShellMenuCommand::run(id, shellMenu, paths, filter);
    if (id != 0)
        Log::info("Menu: command %d (%s)", id,
                  shellMenu && id <= int(ShellContextMenu::kLastId) ? shellMenu->getVerb(id - 1).c_str() : "the program's");
    if (action == ShellMenuCommand::ownerCommand) SendMessageA(owner, WM_COMMAND, WPARAM(id), 0);
    // The shell part lives until its command has run, and is tracked once.
    if (shellMenu) destroy();
    return action;
}

// Lets the owner's procedure see each message first, then overrides its answer for those the shell
// must handle to fill and draw its entries.
LRESULT CALLBACK Workspace::Menu::subclassProc(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
    // No second menu while one is open.
    if (message == WM_CONTEXTMENU) return -1;
    WNDPROC previous = ownerProc;
    // A message can arrive between the exchange of procedures and the storing of the old one.
    if (!previous) return DefWindowProcA(window, message, wParam, lParam);
    // The stored value may be a handle instead of a plain function address, so it has to go
    // through CallWindowProcA.
    const LRESULT answer = CallWindowProcA(previous, window, message, wParam, lParam);
    if (!trackedMenu) return answer;
    LRESULT shellAnswer = 0;
    switch (message) {
        case WM_INITMENUPOPUP:
            trackedMenu->handleMessage(message, wParam, lParam, shellAnswer);
            return 0;
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
            // Windows sends 0 here for menus and the control's id for owner-drawn controls, whose
            // answer stays the owner's.
            if (wParam != 0) return answer;  // not a menu item
            trackedMenu->handleMessage(message, wParam, lParam, shellAnswer);
            return TRUE;
        case WM_MENUCHAR:
            // The answer to a menu key carries a result, which only the version 3 interface can
            // return.
            if (trackedMenu->getVersion() == 3 &&
                trackedMenu->handleMessage(message, wParam, lParam, shellAnswer))
                return shellAnswer;
            return answer;
        default:
            return answer;
    }
}
