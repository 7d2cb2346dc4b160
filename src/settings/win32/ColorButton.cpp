// Owner-drawn colour buttons: the colour inside a one-pixel edge, raised while released and
// sunken while pressed; the colour dialog that changes them.
#include "base/Color.h"
#include "settings/win32/DialogServices.h"
#include "settings/win32/SettingsDialog.h"

// Repaints only what itemAction asks for: the fill and edge for a whole draw, the edge alone when
// the pressed state changes, nothing for a focus change. A button's rcItem starts at 0,0, so right
// and bottom serve as width and height. Alpha is not drawn.
BOOL SettingsDialog::drawColorButton(const DRAWITEMSTRUCT* item, uint32_t argb) {
    ColorARGB colour;
    colour.value = argb;
    const int w = item->rcItem.right, h = item->rcItem.bottom;
    HDC dc = item->hDC;
    if (item->itemAction & ODA_DRAWENTIRE) {
        HBRUSH brush = CreateSolidBrush(RGB(colour.getRed(), colour.getGreen(), colour.getBlue()));
        // FillRect leaves out the right and bottom coordinates: a 20 by 10 button is filled over x
        // 1 to 18 and y 1 to 8, which leaves one pixel for the edge.
        const RECT inside = {1, 1, w - 1, h - 1};
        FillRect(dc, &inside, brush);
        DeleteObject(brush);
    }
    if (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        const bool pressed = (item->itemState & ODS_SELECTED) != 0;
        // System colour brushes belong to the system and must not be deleted, unlike the brush
        // created above.
        HBRUSH lower = GetSysColorBrush(pressed ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
        HBRUSH upper = GetSysColorBrush(pressed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
        const RECT right = {w - 1, 0, w, h - 1}, bottom = {0, h - 1, w, h};
        const RECT top = {0, 0, w - 1, 1}, left = {0, 0, 1, h};
        FillRect(dc, &right, lower);
        FillRect(dc, &bottom, lower);
        FillRect(dc, &top, upper);
        FillRect(dc, &left, upper);
    }
    return TRUE;
}

// The button's user data holds its colour as ARGB. On cancel it stays untouched and the result is
// false.
bool SettingsDialog::chooseButtonColour(HWND page, int id, COLORREF* custom) {
    HWND button = GetDlgItem(page, id);
    ColorARGB colour;
    colour.value = uint32_t(GetWindowLongPtrA(button, GWLP_USERDATA));
    COLORREF chosen = RGB(colour.getRed(), colour.getGreen(), colour.getBlue());
    if (!DialogServices::current().chooseColour(GetAncestor(page, GA_ROOT), chosen, custom)) return false;
    // A COLORREF has no alpha, so the chosen colour is stored as opaque.
    colour = ColorARGB(255, GetRValue(chosen), GetGValue(chosen), GetBValue(chosen));
    SetWindowLongPtrA(button, GWLP_USERDATA, LONG_PTR(colour.value));
    InvalidateRect(button, nullptr, TRUE);
    return true;
}
