// The running desktop as the settings dialog sees it: the main window (owner of the dialog, and
// redrawn to show previews), the throw-in point's marker, the special items, the tips balloon and
// the tray menu. The program installs its desktop with use(); without one the dialog has no owner
// and the calls do nothing, which is what the dialog's tests record through a fake.
#pragma once

#include "base/String.h"

#include <windows.h>

class SettingsDialogHost {
public:
    virtual ~SettingsDialogHost() = default;

    static SettingsDialogHost& current();
    static void use(SettingsDialogHost* host);

    virtual HWND mainWindow() { return nullptr; }
    // Draw the throw-in point's marker while the page of the throw-in point is shown.
    virtual void setShowThrowInPoint(int) {}
    // After OK: add the special items now switched on, remove those switched off.
    virtual void updateSpecialIcons() {}
    // After a language change: the tips balloon, the widgets and the tray menu in the new language.
    virtual void refreshLanguage() {}
    // The display name of a special item as the desktop's icons show it: 0 My Computer,
    // 1 Internet Explorer, 2 Network, 3 My Documents. Without a desktop: "".
    virtual String specialItemName(int) { return String(); }

    // Redraws the main window once, which shows the previews.
    void invalidateView();
};
