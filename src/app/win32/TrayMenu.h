// The popup menu of the tray icon with the program's own commands, in the current language.
#pragma once

#include <windows.h>

class TrayMenu {
public:
    TrayMenu() = default;
    ~TrayMenu();
    TrayMenu(const TrayMenu&) = delete;
    TrayMenu& operator=(const TrayMenu&) = delete;

    // Makes the menu again with the texts of the current language (also after a language change).
    void build();
    // Tracks the menu at the cursor; the chosen entry comes to owner as WM_COMMAND.
    void show(HWND owner);
    void destroy();
    HMENU getHandle() const { return menu; }

private:
    HMENU menu = nullptr;
};
