// The insertion point page: where new icons enter the room and whether that point is lit.
#include "SettingsControlIds.h"
#include "settings/Settings.h"
#include "settings/SettingsPreview.h"
#include "settings/win32/DialogTools.h"
#include "settings/win32/PageWindow.h"
#include "settings/win32/SettingsDialog.h"
#include "settings/win32/SettingsDialogHost.h"

namespace {

// Loads the controls from a table of settings and previews each change at once: the new value goes
// to SettingsPreview and the main window is redrawn. Nothing is stored here; the frame's commit
// later reads the controls through the same table.
const PageText kTexts[] = {
    {IDC_THROW_GROUP, "Position"},
    {IDC_THROW_X_LABEL, "Horizontal"},
    {IDC_THROW_Y_LABEL, "Vertical"},
    {IDC_THROW_ILLUMINATE, "Illuminate"},
};

}  // namespace

INT_PTR CALLBACK SettingsDialog::throwInPointPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        PageWindow(page).load(SettingsPages::throwInPointPage());
        setPageTexts(kTexts, page);
        return TRUE;
    case WM_SETTINGS_REFRESH_TEXTS: setPageTexts(kTexts, page); return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_THROW_ILLUMINATE) {
            // The box is read after the click has changed it, so the preview gets the new state.
            SettingsPreview::throwInPointLight(DialogTools::isChecked(page, IDC_THROW_ILLUMINATE) ? 1 : 0);
            SettingsDialogHost::current().invalidateView();
        }
        return FALSE;
    case WM_HSCROLL: {
        // For a trackbar, lParam holds the control's window. Whichever of the two moved, both
        // positions are read and sent, because the preview takes the point as a pair.
        const int id = GetDlgCtrlID(HWND(lParam));
        if (id == IDC_THROW_X || id == IDC_THROW_Y) {
            SettingsPreview::throwInPoint(DialogTools::getTrackbarPos(page, IDC_THROW_X),
                                          DialogTools::getTrackbarPos(page, IDC_THROW_Y));
            SettingsDialogHost::current().invalidateView();
        }
        return FALSE;
    }
    }
    return FALSE;
}
