// The Lighting page: light colour and environment brightness, shadows, and the light's direction
// as a preset or two user angles, each previewed in the scene.
#include "SettingsControlIds.h"
#include "base/Color.h"
#include "settings/Settings.h"
#include "settings/SettingsPreview.h"
#include "settings/win32/DialogTools.h"
#include "settings/win32/PageWindow.h"
#include "settings/win32/SettingsDialog.h"
#include "settings/win32/SettingsDialogHost.h"

namespace {

// Loads the lighting table into the page and previews changes through SettingsPreview, followed by
// a redraw of the host's view. The light's colour lives in the user data of its button, where both
// painting and previews read it. The direction comes from four radio buttons; the two angle
// trackbars count only while the user-defined one is checked. Nothing here is committed to the
// settings.
const PageText kTexts[] = {
    {IDC_LIGHTING_GROUP, "LightSource"},
    {IDC_LIGHTING_COLOUR_LABEL, "LightColor"},
    {IDC_LIGHTING_AMBIENT_LABEL, "LightAmbient"},
    {IDC_LIGHTING_SHADOW, "Shadow"},
    {IDC_LIGHTING_DIRECTION_GROUP, "Direction"},
    {IDC_LIGHTING_AHEAD_LEFT, "Ahead_Left"},
    {IDC_LIGHTING_UP_RIGHT, "Up_Right"},
    {IDC_LIGHTING_BEHIND_ABOVE, "Behind_Above"},
    {IDC_LIGHTING_USER_DEFINED, "User_Defined2"},
};

// The colour dialog reads and writes all 16 slots, so the array must keep this size; it lasts
// between openings of the dialog and is cleared when the page is created.
COLORREF customColours[16];

ColorARGB pageColour(HWND page) {
    ColorARGB colour;
    // The user data is pointer-sized; the cast keeps the low 32 bits, which hold the whole colour
    // with its alpha.
    colour.value = uint32_t(GetWindowLongPtrA(GetDlgItem(page, IDC_LIGHTING_COLOUR), GWLP_USERDATA));
    return colour;
}

AnglePair angles(HWND page) {
    return AnglePair(uint16_t(DialogTools::getTrackbarPos(page, IDC_LIGHTING_HORIZONTAL)),
                     uint16_t(DialogTools::getTrackbarPos(page, IDC_LIGHTING_VERTICAL)));
}

void onDirection(HWND page) {
    const bool user = DialogTools::isChecked(page, IDC_LIGHTING_USER_DEFINED);
    EnableWindow(GetDlgItem(page, IDC_LIGHTING_HORIZONTAL), user);
    EnableWindow(GetDlgItem(page, IDC_LIGHTING_VERTICAL), user);
    // Looked up by the first radio button of the group; the result is dereferenced below, so the
    // table must keep a row for that id.
    const SettingsPages::ControlLink* group =
        SettingsPages::findRow(SettingsPages::lightingPage(), IDC_LIGHTING_AHEAD_LEFT);
    const PageWindow controls(page);
    const int preset = SettingsPages::checkedValue(*group, controls, 0);
    // 3 is the user-defined direction, the only one that sends angles; a preset passes none.
    if (preset == 3) {
        const AnglePair pair = angles(page);
        SettingsPreview::lightDirection(3, &pair, 1);
    } else {
        SettingsPreview::lightDirection(preset, nullptr, 0);
    }
    SettingsDialogHost::current().invalidateView();
}

void onTrackbar(HWND page, int id) {
    if (id == IDC_LIGHTING_AMBIENT) {
        // Colour and brightness go to the preview in one call, so a change of either sends both.
        SettingsPreview::lightColour(pageColour(page), DialogTools::getTrackbarPos(page, IDC_LIGHTING_AMBIENT));
    } else if ((id == IDC_LIGHTING_HORIZONTAL || id == IDC_LIGHTING_VERTICAL) &&
               DialogTools::isChecked(page, IDC_LIGHTING_USER_DEFINED)) {
        const AnglePair pair = angles(page);
        SettingsPreview::lightDirection(3, &pair, 0);
    } else {
        return;
    }
    SettingsDialogHost::current().invalidateView();
}

}  // namespace

INT_PTR CALLBACK SettingsDialog::lightingPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        for (COLORREF& colour : customColours) colour = 0;
        PageWindow(page).load(SettingsPages::lightingPage());
        // After load, because it reads the radio buttons that load has set.
        onDirection(page);
        setPageTexts(kTexts, page);
        return TRUE;
    case WM_SETTINGS_REFRESH_TEXTS: setPageTexts(kTexts, page); return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // Relies on the radio buttons having consecutive ids from ahead-left to user-defined.
        if (id >= IDC_LIGHTING_AHEAD_LEFT && id <= IDC_LIGHTING_USER_DEFINED) onDirection(page);
        if (id == IDC_LIGHTING_SHADOW) {
            SettingsPreview::shadow(DialogTools::isChecked(page, IDC_LIGHTING_SHADOW) ? 1 : 0);
            SettingsDialogHost::current().invalidateView();
        }
        if (id == IDC_LIGHTING_COLOUR && chooseButtonColour(page, id, customColours)) {
            SettingsPreview::lightColour(pageColour(page), DialogTools::getTrackbarPos(page, IDC_LIGHTING_AMBIENT));
            SettingsDialogHost::current().invalidateView();
        }
        return FALSE;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        // Position changes of the trackbars; their drawing notifications preview nothing.
        onTrackbar(page, GetDlgCtrlID(HWND(lParam)));
        return FALSE;
    case WM_DRAWITEM:
        if (wParam != IDC_LIGHTING_COLOUR) return FALSE;
        return drawColorButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), pageColour(page).value);
    }
    return FALSE;
}
