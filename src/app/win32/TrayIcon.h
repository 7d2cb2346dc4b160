// The program's icon in the notification area: added at start-up (retried while the shell's
// tray is not there yet), the carrier of balloons, removed at exit. Its messages come to the
// owner window as WM_USER + 1; onMessage turns them into the tray menu or the balloon click.
#pragma once

#include "app/TrayRecord.h"

#include <windows.h>

#include <shellapi.h>

class TrayMenu;

class TrayIcon {
public:
    // Fills the record and adds it; false (and no icon) after ten refused attempts.
    bool add(HWND window, HICON icon, const char* tip);
    // Shows a balloon over the icon; lost when there is no icon.
    void showBalloon(const char* title, const char* text, uint32_t timeoutMs, uint32_t infoFlags);
    void remove();
    bool isAdded() const { return added; }
    const TrayRecord& getRecord() const { return record; }

    // Handles the lParam of a tray message: shows the menu (its command then comes to the
    // window as WM_COMMAND) or tells that the balloon was clicked.
    TrayRecord::Event onMessage(WPARAM wParam, LPARAM lParam, TrayMenu& menu);

private:
    void fill(NOTIFYICONDATAA* data, UINT flags) const;

    TrayRecord record;
    HWND owner = nullptr;
    HICON iconHandle = nullptr;
    bool added = false;
};
