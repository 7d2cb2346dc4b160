// Opening the settings dialog: one at a time, modal over the desktop's main window.
#include "settings/Settings.h"

#include "ResourceIds.h"
#include "settings/win32/SettingsDialog.h"
#include "settings/win32/SettingsDialogHost.h"

#include <windows.h>
#include <commctrl.h>

// Opens the dialog and blocks until it ends, or brings an open one to the front. IsWindow guards
// against a stored handle whose window is gone.
void Settings::showDialog() {
    HWND open = static_cast<HWND>(dialogWindow);
    if (open && IsWindow(open)) {
        SetForegroundWindow(open);
        return;
    }
    dialogWindow = nullptr;
    // The tab and trackbar classes must be registered before the dialog templates can create such
    // controls.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SETTINGS),
                    SettingsDialogHost::current().mainWindow(), SettingsDialog::dialogProc, 0);
    dialogWindow = nullptr;
}
