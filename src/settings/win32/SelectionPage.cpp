// The Selection page: the colours of the icon highlight, its label and the lasso. Nothing is
// previewed; the commit hands the colours to the theme.
#include "SettingsControlIds.h"
#include "settings/Settings.h"
#include "settings/Theme.h"
#include "settings/win32/PageWindow.h"
#include "settings/win32/SettingsDialog.h"

namespace {

// Shows four colour buttons whose user data holds their colours, so resetting and painting need no
// other copy of them. Loading fills the buttons from the selection table, and owner drawing reads
// the value back. The command and drawing cases share a range test on control ids, and the reset
// writes by id offset, so both depend on the four ids being consecutive.
const PageText kTexts[] = {
    {IDC_SELECTION_ICON_GROUP, "Icon"},
    {IDC_SELECTION_ICON_LABEL, "IconSurface"},
    {IDC_SELECTION_TEXT_LABEL, "Text"},
    {IDC_SELECTION_LASSO_GROUP, "Lariat"},
    {IDC_SELECTION_FILL_LABEL, "Filling_Surface"},
    {IDC_SELECTION_BORDER_LABEL, "Border"},
    {IDC_SELECTION_RESET, "Reset"},
};

// Shared by the four buttons, so a custom colour mixed for one is offered for the others.
COLORREF customColours[16];

bool isColourButton(int id) { return id >= IDC_SELECTION_ICON && id <= IDC_SELECTION_BORDER; }

void reset(HWND page) {
    // The default theme's colours, alphas included.
    const Settings::Theme defaults("_DEF_", 1);
    // In the order of the button ids: entry 0 goes to IDC_SELECTION_ICON and entry 3, the lasso
    // border, to IDC_SELECTION_ICON + 3.
    const uint32_t colours[4] = {defaults.getIconSelColor().value, defaults.getIconTextSelColor().value,
                                 defaults.getLariatFillColor().value, defaults.getLariatBorderColor().value};
    for (int i = 0; i < 4; ++i) {
        HWND button = GetDlgItem(page, IDC_SELECTION_ICON + i);
        SetWindowLongPtrA(button, GWLP_USERDATA, LONG_PTR(colours[i]));
        // Storing user data repaints nothing, so the owner-drawn button has to be invalidated.
        InvalidateRect(button, nullptr, TRUE);
    }
}

}  // namespace

INT_PTR CALLBACK SettingsDialog::selectionPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        for (COLORREF& colour : customColours) colour = 0;
        PageWindow(page).load(SettingsPages::selectionPage());
        setPageTexts(kTexts, page);
        return TRUE;
    case WM_SETTINGS_REFRESH_TEXTS: setPageTexts(kTexts, page); return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (isColourButton(id)) chooseButtonColour(page, id, customColours);
        if (id == IDC_SELECTION_RESET) reset(page);
        return FALSE;
    }
    case WM_DRAWITEM:
        if (!isColourButton(int(wParam))) return FALSE;
        return drawColorButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam),
                               uint32_t(GetWindowLongPtrA(GetDlgItem(page, int(wParam)), GWLP_USERDATA)));
    }
    return FALSE;
}
