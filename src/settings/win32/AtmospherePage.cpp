// The Atmosphere page: the room's look (a preset or the user's wall and floor pictures), the
// repeats of the pictures and the floor's reflection, each previewed on the room.
#include "SettingsControlIds.h"
#include "settings/Settings.h"
#include "settings/SettingsPreview.h"
#include "settings/Theme.h"
#include "settings/win32/DialogTools.h"
#include "settings/win32/PageWindow.h"
#include "settings/win32/SettingsDialog.h"
#include "settings/win32/SettingsDialogHost.h"

namespace {

const PageText kTexts[] = {
    {IDC_ATMOSPHERE_GROUP, "Atmosphere"},
    {IDC_ATMOSPHERE_BLUE_SILENCE, "Blue_Silence"},
    {IDC_ATMOSPHERE_BRUSHED_METAL, "Brushed_Metal"},
    {IDC_ATMOSPHERE_YELLOW_SOUND, "Yellow_Sound"},
    {IDC_ATMOSPHERE_GREEN_HAZE, "Green_Haze"},
    {IDC_ATMOSPHERE_FAR_OCEAN, "Far_Ocean"},
    {IDC_ATMOSPHERE_DEEP_FOREST, "Deep_Forrest"},
    {IDC_ATMOSPHERE_SOFT_WOOD, "Soft_Wood"},
    {IDC_ATMOSPHERE_BROWN_LEATHER, "Brown_Leather"},
    {IDC_ATMOSPHERE_USER_DEFINED, "User_Defined"},
    {IDC_ATMOSPHERE_WALL, "Wall"},
    {IDC_ATMOSPHERE_FLOOR, "Surface"},
    {IDC_ATMOSPHERE_REPEAT_LABEL, "Repeat"},
    {IDC_ATMOSPHERE_REFLECTION_LABEL, "Reflection"},
};

// The row that holds the preset radio buttons. The result is dereferenced unchecked, so the page's
// table must keep a row for this id. The page procedure also compares the row's address to tell
// whether a clicked control belongs to the group.
const SettingsPages::ControlLink& group() {
    return *SettingsPages::findRow(SettingsPages::atmospherePage(), IDC_ATMOSPHERE_BLUE_SILENCE);
}

// Cancelling the file dialog returns before any button, stored path or preview has changed.
void onPicture(HWND page, bool wall) {
    String path;
    if (!DialogTools::openFileDialog(GetAncestor(page, GA_ROOT), path)) return;
    const SettingsPages::ControlLink& radios = group();
    // BM_SETCHECK does not clear the other radio buttons of a group as a user's click does, so
    // they are cleared by hand. The user-defined button is checked after the loop, so it ends up
    // checked even if the loop touched it.
    for (int i = 0; i < radios.choiceCount; ++i) DialogTools::setCheck(page, radios.choices[i].id, 0);
    DialogTools::setCheck(page, IDC_ATMOSPHERE_USER_DEFINED, 1);
    if (wall) {
        SettingsDialog::pictures().wall = path;
        SettingsPreview::customWall(path);
    } else {
        SettingsDialog::pictures().floor = path;
        SettingsPreview::customFloor(path);
    }
    // The new picture is handed over before the atmosphere switches to it. The second argument is
    // 1 here and 0 when a radio button is clicked.
    SettingsPreview::atmosphere(8, 1);
    SettingsDialogHost::current().invalidateView();
}

// The position is asked from the control, not taken from the message, whose parameter carries it
// only for some scroll codes. Ids of other trackbars return before the redraw.
void onTrackbar(HWND page, int id) {
    const int position = DialogTools::getTrackbarPos(page, id);
    if (id == IDC_ATMOSPHERE_WALL_REPEAT) SettingsPreview::wallRepeat(position);
    else if (id == IDC_ATMOSPHERE_FLOOR_REPEAT) SettingsPreview::floorRepeat(position);
    else if (id == IDC_ATMOSPHERE_REFLECTION) SettingsPreview::floorReflection(position);
    else return;
    SettingsDialogHost::current().invalidateView();
}

}  // namespace

INT_PTR CALLBACK SettingsDialog::atmospherePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const Settings::Theme& theme = *Settings::get().getCurrentTheme();
        // Both paths start as the current theme's, so picking only a wall later leaves the
        // remembered floor unchanged, and the reverse.
        pictures().wall = theme.getCustomWall();
        pictures().floor = theme.getCustomFloor();
        PageWindow(page).load(SettingsPages::atmospherePage());
        setPageTexts(kTexts, page);
        return TRUE;
    }
    case WM_SETTINGS_REFRESH_TEXTS: setPageTexts(kTexts, page); return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (id == IDC_ATMOSPHERE_WALL || id == IDC_ATMOSPHERE_FLOOR) {
            onPicture(page, id == IDC_ATMOSPHERE_WALL);
        } else if (SettingsPages::findRow(SettingsPages::atmospherePage(), id) == &group()) {
            // The fallback -1 stands for no checked button, while 0 is accepted as a real choice,
            // hence the test for zero or more.
            const int value = SettingsPages::checkedValue(group(), PageWindow(page), -1);
            if (value >= 0) SettingsPreview::atmosphere(value, 0);
            SettingsDialogHost::current().invalidateView();
        }
        return FALSE;
    }
    // For a trackbar, lParam is the control's window handle, from which the id is recovered.
    case WM_HSCROLL: onTrackbar(page, GetDlgCtrlID(HWND(lParam))); return FALSE;
    }
    return FALSE;
}
