// The General page: program behaviour, label fading with its sensitivity, the default camera.
#include "SettingsControlIds.h"
#include "settings/Settings.h"
#include "settings/SettingsPreview.h"
#include "settings/win32/DialogTools.h"
#include "settings/win32/PageWindow.h"
#include "settings/win32/SettingsDialog.h"
#include "settings/win32/SettingsDialogHost.h"

#include <commctrl.h>

namespace {

// Pairs control ids with language keys, loads the page from its settings table and shows changes
// in the view as they are made. The handlers read a control's present state, pass it to
// SettingsPreview and then ask the host to redraw. Nothing is stored here: the procedure has no
// commit step. The fade check box governs the distance trackbar, both whether it is enabled and
// whether its moves are previewed.
const PageText kTexts[] = {
    {IDC_GENERAL_GROUP, "General"},
    {IDC_GENERAL_AUTOSTART, "Autostart"},
    {IDC_GENERAL_UPDATE_INFO, "UpdateInfo"},
    {IDC_GENERAL_SOUND, "Sound"},
    {IDC_GENERAL_DYNAMIC_POINTER, "DynamicMousePointer"},
    {IDC_GENERAL_FADE_GROUP, "FadeInFilenames"},
    {IDC_GENERAL_FADE_ACTIVATE, "Activate"},
    {IDC_GENERAL_FADE_LABEL, "Sensitivity"},
    {IDC_GENERAL_CAMERA_GROUP, "Camera"},
    {IDC_GENERAL_CAM_DEFAULT, "CamDefault"},
    {IDC_GENERAL_CAM_ABOVE, "CamAbove"},
    {IDC_GENERAL_CAM_DOWN_HALF_LEFT, "CamDownHalfLeft"},
    {IDC_GENERAL_CAM_DOWN_HALF_RIGHT, "CamDownHalfRight"},
    {IDC_GENERAL_CAM_DOWN_LEFT, "CamDownLeft"},
    {IDC_GENERAL_CAM_DOWN_RIGHT, "CamDownRight"},
};

// Runs on every command from the check box and once at start-up, so it takes the box's state as it
// stands rather than toggling anything.
void onFadeActivate(HWND page) {
    const bool on = DialogTools::isChecked(page, IDC_GENERAL_FADE_ACTIVATE);
    EnableWindow(GetDlgItem(page, IDC_GENERAL_FADE_DISTANCE), on);
    SettingsPreview::fadeInFilenames(on ? 1 : 0);
    SettingsDialogHost::current().invalidateView();
}

}  // namespace

INT_PTR CALLBACK SettingsDialog::generalPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        PageWindow(page).load(SettingsPages::generalPage());
        // Must follow load, which sets the check box that this reads.
        onFadeActivate(page);
        setPageTexts(kTexts, page);
        return TRUE;
    case WM_SETTINGS_REFRESH_TEXTS: setPageTexts(kTexts, page); return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_GENERAL_FADE_ACTIVATE) onFadeActivate(page);
        if (LOWORD(wParam) == IDC_GENERAL_DYNAMIC_POINTER) {
            SettingsPreview::dynamicPointer(DialogTools::isChecked(page, IDC_GENERAL_DYNAMIC_POINTER) ? 1 : 0);
            SettingsDialogHost::current().invalidateView();
        }
        return FALSE;
    case WM_HSCROLL:
        // Trackbars report position changes here; their other notifications (drawing) do not
        // preview anything.
        if (GetDlgCtrlID(HWND(lParam)) == IDC_GENERAL_FADE_DISTANCE &&
            DialogTools::isChecked(page, IDC_GENERAL_FADE_ACTIVATE)) {
            // The position is asked of the trackbar, since wParam carries one only for the thumb
            // codes, not for arrow keys or page steps.
            SettingsPreview::fadeDistance(DialogTools::getTrackbarPos(page, IDC_GENERAL_FADE_DISTANCE));
            SettingsDialogHost::current().invalidateView();
        }
        return FALSE;
    }
    return FALSE;
}
