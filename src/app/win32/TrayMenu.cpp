// The tray menu from the command table's tray entries.
#include "app/win32/TrayMenu.h"

#include "workspace/MenuCommands.h"
#include "workspace/WindowSystem.h"

TrayMenu::~TrayMenu() { destroy(); }

void TrayMenu::destroy() {
    if (menu) DestroyMenu(menu);
    menu = nullptr;
}

void TrayMenu::build() {
    destroy();
    menu = CreatePopupMenu();
    if (!menu) return;
    for (const uint32_t id : MenuCommands::trayMenu) {
        if (id == 0)
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuA(menu, MF_STRING, id, Workspace::WindowSystem::MenuItem::forCommand(id).text.c_str());
    }
}

void TrayMenu::show(HWND owner) {
    if (!menu) build();
    if (!menu) return;
    POINT at = {0, 0};
    GetCursorPos(&at);
    // Without the owner in the foreground the menu would not close when the user clicks elsewhere.
    SetForegroundWindow(owner);
    TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_BOTTOMALIGN, at.x, at.y, 0, owner, nullptr);
    PostMessageA(owner, WM_NULL, 0, 0);
}
