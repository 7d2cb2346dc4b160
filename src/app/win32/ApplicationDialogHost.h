// The running desktop as the settings dialog sees it: the main window owns the dialog, a change
// of language relabels the tips balloon at once and reaches the main window as the program
// message that refreshes its texts, and the throw-in marker, the special items and their names
// go to the desktop model through WorkspaceCalls.
#pragma once

#include "settings/win32/SettingsDialogHost.h"

#include <windows.h>

class ApplicationDialogHost : public SettingsDialogHost {
public:
    explicit ApplicationDialogHost(HWND window) : window(window) {}

    HWND mainWindow() override { return window; }
    void setShowThrowInPoint(int flag) override;
    void updateSpecialIcons() override;
    String specialItemName(int item) override;
    void refreshLanguage() override;

private:
    HWND window;
};
