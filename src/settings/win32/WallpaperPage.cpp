// The Wallpaper page: the idle view's waiting time as a spin edit, and whether it starts.
#include "SettingsControlIds.h"
#include "settings/Settings.h"
#include "settings/win32/DialogTools.h"
#include "settings/win32/PageWindow.h"
#include "settings/win32/SettingsDialog.h"

namespace {

// Edits a waiting time with a spin edit that is enabled only while the activate box is checked. On
// opening, the range is set first, the stored values are loaded next, and onActivate comes after
// that because it reads the box that load has set.
const PageText kTexts[] = {
    {IDC_WALLPAPER_GROUP, "Waiting_Time"},
    {IDC_WALLPAPER_SECONDS, "Seconds"},
    {IDC_WALLPAPER_ACTIVATE, "Activate"},
};

void onActivate(HWND page) {
    const bool on = DialogTools::isChecked(page, IDC_WALLPAPER_ACTIVATE);
    EnableWindow(GetDlgItem(page, IDC_WALLPAPER_TIME), on);
    EnableWindow(GetDlgItem(page, IDC_WALLPAPER_SPIN), on);
}

}  // namespace

INT_PTR CALLBACK SettingsDialog::wallpaperPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        // The limits come from the same table that load and commit use, so that table must keep a
        // row for this control.
        const SettingsPages::ControlLink* time = SettingsPages::findRow(SettingsPages::wallpaperPage(), IDC_WALLPAPER_TIME);
        DialogTools::initSpinEdit(page, IDC_WALLPAPER_TIME, IDC_WALLPAPER_SPIN, time->low, time->high,
                                  Settings::get().getWallpaperWaitingTime());
        PageWindow(page).load(SettingsPages::wallpaperPage());
        onActivate(page);
        setPageTexts(kTexts, page);
        return TRUE;
    }
    case WM_SETTINGS_REFRESH_TEXTS: setPageTexts(kTexts, page); return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_WALLPAPER_ACTIVATE) onActivate(page);
        return FALSE;
    case WM_VSCROLL:
        // Each arrow click changes the time by 1; at a limit the number stays and a beep sounds.
        DialogTools::stepSpinEdit(HWND(lParam), page, LOWORD(wParam), IDC_WALLPAPER_TIME, 1);
        return FALSE;
    }
    return FALSE;
}
