// The shell's context menus.
#include "workspace/win32/ShellContextMenu.h"

#include "base/Log.h"
#include "workspace/win32/ShellItems.h"

Workspace::ShellContextMenu* Workspace::ShellContextMenu::forItems(
    const std::vector<String>& paths) {
    ShellItems items;
    if (!items.load(paths)) return nullptr;
    IContextMenu* menu = nullptr;
    const std::vector<LPCITEMIDLIST>& children = items.getChildren();
    const HRESULT result = items.getFolder()->GetUIObjectOf(
        nullptr, UINT(children.size()), const_cast<LPCITEMIDLIST*>(children.data()),
        IID_IContextMenu, nullptr, reinterpret_cast<void**>(&menu));
    if (FAILED(result) || !menu) {
        Log::info("ShellContextMenu: no menu for %s (0x%08lx)", paths[0].c_str(),
                  static_cast<unsigned long>(result));
        return nullptr;
    }
    ShellContextMenu* shellMenu = new ShellContextMenu(menu);
    if (!shellMenu->popup) {
        delete shellMenu;
        return nullptr;
    }
    shellMenu->removeVerb("rename");
    return shellMenu;
}

Workspace::ShellContextMenu* Workspace::ShellContextMenu::forFolder(const String& folderPath) {
    LPITEMIDLIST list = ShellItems::parse(folderPath);
    if (!list) return nullptr;
    IShellFolder* desktop = nullptr;
    IShellFolder* folder = nullptr;
    if (SUCCEEDED(SHGetDesktopFolder(&desktop)) && desktop) {
        // The result is not tested: folder stays null on failure, and so does menu, which the
        // check further down catches.
        desktop->BindToObject(list, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder));
        desktop->Release();
    }
    CoTaskMemFree(list);
    IContextMenu* menu = nullptr;
    if (folder) {
        // CreateViewObject gives the menu of the folder's empty area, where GetUIObjectOf would
        // give that of an item.
        folder->CreateViewObject(nullptr, IID_IContextMenu, reinterpret_cast<void**>(&menu));
        folder->Release();
    }
    if (!menu) {
        Log::info("ShellContextMenu: no background menu for %s", folderPath.c_str());
        return nullptr;
    }
    ShellContextMenu* shellMenu = new ShellContextMenu(menu);
    if (!shellMenu->popup) {
        delete shellMenu;
        return nullptr;
    }
    return shellMenu;
}

// Asks for the newest interface first and for the older one only when that is missing, so at most
// one of the two is held.
Workspace::ShellContextMenu::ShellContextMenu(IContextMenu* contextMenu) : menu(contextMenu) {
    if (SUCCEEDED(menu->QueryInterface(IID_IContextMenu3, reinterpret_cast<void**>(&menu3))) &&
        menu3) {
        version = 3;
    } else if (SUCCEEDED(menu->QueryInterface(IID_IContextMenu2,
                                              reinterpret_cast<void**>(&menu2))) &&
               menu2) {
        version = 2;
    }
    popup = CreatePopupMenu();
    if (!popup) return;
    // The commands must be queried before their verbs can be read or any of them invoked.
    const HRESULT result = menu->QueryContextMenu(popup, 0, kFirstId, kLastId, CMF_NORMAL);
    if (FAILED(result)) {
        Log::info("ShellContextMenu: the shell filled no menu (0x%08lx)",
                  static_cast<unsigned long>(result));
        DestroyMenu(popup);
        // Tells the factories that this object is unusable.
        popup = nullptr;
    }
}

Workspace::ShellContextMenu::~ShellContextMenu() {
    // The popup goes before the interfaces that supply its entries.
    if (popup) DestroyMenu(popup);
    if (menu3) menu3->Release();
    if (menu2) menu2->Release();
    menu->Release();
}

void Workspace::ShellContextMenu::removeVerb(const char* verb) {
    for (int i = GetMenuItemCount(popup) - 1; i >= 0; --i) {
        const UINT id = GetMenuItemID(popup, i);
        if (id < kFirstId || id > kLastId || !(getVerb(int(id - kFirstId)) == verb)) continue;
        DeleteMenu(popup, UINT(i), MF_BYPOSITION);
        // The separators around it: none doubled, none first or last.
        const int count = GetMenuItemCount(popup);
        const auto isSeparator = [this](int at) {
            return (GetMenuState(popup, UINT(at), MF_BYPOSITION) & MF_SEPARATOR) != 0;
        };
        if (i < count && isSeparator(i) && (i == 0 || i == count - 1 || isSeparator(i - 1)))
            DeleteMenu(popup, UINT(i), MF_BYPOSITION);
        else if (i == count && i > 0 && isSeparator(i - 1))
            DeleteMenu(popup, UINT(i - 1), MF_BYPOSITION);
    }
}

// Passes ownership to the caller, so the destructor no longer destroys the popup.
HMENU Workspace::ShellContextMenu::takePopup() {
    HMENU taken = popup;
    popup = nullptr;
    return taken;
}

// The verb is the language-independent name of a command, such as "copy". Commands without one,
// and negative offsets, give an empty string.
String Workspace::ShellContextMenu::getVerb(int offset) {
    char verb[MAX_PATH] = {};
    if (offset < 0 ||
        FAILED(menu->GetCommandString(UINT_PTR(offset), GCS_VERBA, nullptr, verb, MAX_PATH)))
        return "";
    verb[MAX_PATH - 1] = 0;
    return String(verb);
}

bool Workspace::ShellContextMenu::invoke(int offset) {
    if (offset < 0 || offset > int(kLastId - kFirstId)) return false;
    // The offset travels in the pointer itself, the shell's convention for commands by number.
    return invokeWith(MAKEINTRESOURCEA(offset));
}

bool Workspace::ShellContextMenu::invokeVerb(const String& verb) {
    if (verb.isEmpty()) return false;
    return invokeWith(verb.c_str());
}

bool Workspace::ShellContextMenu::invokeWith(LPCSTR verb) {
    CMINVOKECOMMANDINFO info = {};
    info.cbSize = sizeof(info);
    // The window set by setOwner serves as parent for dialogs the command opens.
    info.hwnd = owner;
    info.lpVerb = verb;
    info.nShow = SW_SHOWNORMAL;
    const HRESULT result = menu->InvokeCommand(&info);
    if (FAILED(result)) {
        // A numeric command is no readable address, so printing it as a string would crash.
        if (IS_INTRESOURCE(verb))
            Log::info("ShellContextMenu: command %u failed (0x%08lx)",
                      unsigned(reinterpret_cast<UINT_PTR>(verb)),
                      static_cast<unsigned long>(result));
        else
            Log::info("ShellContextMenu: command \"%s\" failed (0x%08lx)", verb,
                      static_cast<unsigned long>(result));
        return false;
    }
    return true;
}

// True means the shell handled the message and answer is valid; on false the caller has to keep
// its own answer.
bool Workspace::ShellContextMenu::handleMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                                LRESULT& answer) {
    if (menu3) return SUCCEEDED(menu3->HandleMenuMsg2(message, wParam, lParam, &answer));
    if (menu2 && SUCCEEDED(menu2->HandleMenuMsg(message, wParam, lParam))) {
        // The version 2 call has no result parameter, so 0 is supplied.
        answer = 0;
        return true;
    }
    return false;
}
