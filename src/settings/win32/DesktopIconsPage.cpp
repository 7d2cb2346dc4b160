// The Icons page: which special items appear, the icons' surface style (also a picture of the
// user's), and the reflection strength applied with its own button.
#include "SettingsControlIds.h"
#include "base/win32/WideText.h"
#include "settings/Settings.h"
#include "settings/SettingsPreview.h"
#include "settings/Theme.h"
#include "settings/win32/DialogTools.h"
#include "settings/win32/PageWindow.h"
#include "settings/win32/SettingsDialog.h"
#include "settings/win32/SettingsDialogHost.h"

namespace {

const PageText kTexts[] = {
    {IDC_ICONS_GROUP, "Desktop_Icons"},  {IDC_ICONS_STYLE_GROUP, "Style"},
    {IDC_ICONS_METAL, "Metal"},          {IDC_ICONS_WOOD, "Wood"},
    {IDC_ICONS_ULTRAVIOLET, "Ultraviolet"}, {IDC_ICONS_BLACK_GLASS, "Black_Glass"},
    {IDC_ICONS_USER_DEFINED, "User_Defined"}, {IDC_ICONS_SEARCH, "Search"},
    {IDC_ICONS_REFLECTION_GROUP, "Reflection"}, {IDC_ICONS_APPLY, "Apply"},
};

// The check boxes and their places in the settings' array of special items.
const struct {
    int id;
    // Used both as the index into getDesktopSymbols() and as the argument of specialItemName(), so
    // the rows may be reordered but each pair must stay together.
    int item;
} kItems[] = {{IDC_ICONS_MY_DOCUMENTS, 3}, {IDC_ICONS_MY_COMPUTER, 0}, {IDC_ICONS_NETWORK, 2}, {IDC_ICONS_INTERNET, 1}};

void setTexts(HWND page) {
    setPageTexts(kTexts, page);
    // The shell's names are UTF-8 and may lie outside the ANSI code page.
    for (const auto& entry : kItems) {
        std::wstring name;
        WideText::toWide(SettingsDialogHost::current().specialItemName(entry.item), name);
        SetDlgItemTextW(page, entry.id, name.c_str());
    }
}

// The strength the slider is compared with. A negative preview value falls back to the remembered
// one: -1 with 40 remembered gives 40, while a preview of 0 counts as a real strength and gives 0.
int reflectionNow() {
    const int strength = SettingsPreview::iconReflection();
    return strength >= 0 ? strength : SettingsDialog::pictures().iconReflection;
}

// Apply is enabled only while the slider differs from the strength in effect, so dragging it back
// disables the button again.
void updateApply(HWND page) {
    EnableWindow(GetDlgItem(page, IDC_ICONS_APPLY), DialogTools::getTrackbarPos(page, IDC_ICONS_REFLECTION) != reflectionNow());
}

void onStyle(HWND page) {
    const SettingsPages::ControlLink* group = SettingsPages::findRow(SettingsPages::desktopIconsPage(), IDC_ICONS_METAL);
    const int style = SettingsPages::checkedValue(*group, PageWindow(page), -1);
    // No style button is checked, so there is nothing to preview.
    if (style < 0) return;
    SettingsPreview::iconStyle(style, 0);
    SettingsDialogHost::current().invalidateView();
}

void onSearch(HWND page) {
    String path;
    if (!DialogTools::openFileDialog(GetAncestor(page, GA_ROOT), path)) return;
    // Setting a check by message leaves the rest of the radio group alone, so the four built-in
    // styles are cleared explicitly before the user-defined one is checked.
    for (int id : {IDC_ICONS_METAL, IDC_ICONS_WOOD, IDC_ICONS_ULTRAVIOLET, IDC_ICONS_BLACK_GLASS})
        DialogTools::setCheck(page, id, 0);
    DialogTools::setCheck(page, IDC_ICONS_USER_DEFINED, 1);
    SettingsDialog::pictures().iconTexture = path;
    SettingsPreview::iconTexture(path);
    SettingsDialogHost::current().invalidateView();
}

void onApply(HWND page) {
    const int position = DialogTools::getTrackbarPos(page, IDC_ICONS_REFLECTION);
    if (position != reflectionNow()) {
        SettingsPreview::setIconReflection(position);
        // Remembered as well, so reflectionNow() returns the new strength even when the preview
        // reports a negative value. Without this, the next slider move would be compared with the
        // old strength.
        SettingsDialog::pictures().iconReflection = position;
        SettingsDialogHost::current().invalidateView();
        EnableWindow(GetDlgItem(page, IDC_ICONS_APPLY), FALSE);
    }
    // Sounds on every click that gets here, also when the position was unchanged.
    MessageBeep(MB_ICONASTERISK);
}

}  // namespace

INT_PTR CALLBACK SettingsDialog::desktopIconsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const Settings::Theme& theme = *Settings::get().getCurrentTheme();
        pictures().iconTexture = theme.getCustomIconStyle();
        // Must be set before updateApply() below, which may fall back to this value through
        // reflectionNow(). That call in turn follows load() because it reads the slider's
        // position.
        pictures().iconReflection = theme.getIconReflection();
        PageWindow(page).load(SettingsPages::desktopIconsPage());
        updateApply(page);
        setTexts(page);
        return TRUE;
    }
    case WM_SETTINGS_REFRESH_TEXTS: setTexts(page); return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        for (const auto& entry : kItems) {
            if (entry.id != id) continue;
            // A check box writes straight into the settings' array, without going through
            // SettingsPreview as the style and reflection do.
            Settings::get().getDesktopSymbols()[entry.item] = DialogTools::isChecked(page, id) ? 1 : 0;
            SettingsDialogHost::current().invalidateView();
        }
        // Two ids belong to the same group when findRow() gives the same row, so the addresses are
        // compared. onStyle() dereferences that row, so the table must contain IDC_ICONS_METAL.
        if (SettingsPages::findRow(SettingsPages::desktopIconsPage(), id) ==
            SettingsPages::findRow(SettingsPages::desktopIconsPage(), IDC_ICONS_METAL))
            onStyle(page);
        if (id == IDC_ICONS_SEARCH) onSearch(page);
        if (id == IDC_ICONS_APPLY) onApply(page);
        return FALSE;
    }
    case WM_HSCROLL:
        // Moving the slider only updates the Apply button; the room changes when Apply is clicked,
        // unlike the trackbars of the Atmosphere page.
        if (GetDlgCtrlID(HWND(lParam)) == IDC_ICONS_REFLECTION) updateApply(page);
        return FALSE;
    }
    return FALSE;
}
