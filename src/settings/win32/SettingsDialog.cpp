// The settings dialog's frame: tabs and pages, OK committing every page, Cancel re-applying the
// stored values, and the close steps.
#include "settings/win32/SettingsDialog.h"

#include "ResourceIds.h"
#include "SettingsControlIds.h"
#include "base/Language.h"
#include "base/OSVersion.h"
#include "settings/SettingsPreview.h"
#include "settings/Theme.h"
#include "settings/win32/DialogTools.h"
#include "settings/win32/PageWindow.h"
#include "settings/win32/SettingsDialogHost.h"

#include <commctrl.h>

namespace {

// Runs a modal frame around a set of modeless child dialogs. WM_INITDIALOG creates one child per
// row of kPages and stores their handles in a heap array in the frame's user data, where getPage
// finds them until close clears the slot. Tab changes hide the old page and show the new one. OK
// runs commit and then close, in that order because close destroys the pages that commit reads;
// Cancel runs revert, which puts the stored values back into the scene, and then close.
struct TabPage {
    const char* key;
    int resource;
    DLGPROC procedure;
};

// The row number is also the tab's index, the index in the handle array and the value of the Page
// enum, so a new page goes at the same place in the enum and here, and PageCount has to grow with
// it.
const TabPage kPages[SettingsDialog::PageCount] = {
    {"General", IDD_PAGE_GENERAL, SettingsDialog::generalPageProc},
    {"Wallpaper", IDD_PAGE_WALLPAPER, SettingsDialog::wallpaperPageProc},
    {"Lighting", IDD_PAGE_LIGHTING, SettingsDialog::lightingPageProc},
    {"ThrowInPoint", IDD_PAGE_THROW_IN_POINT, SettingsDialog::throwInPointPageProc},
    {"Selection", IDD_PAGE_SELECTION, SettingsDialog::selectionPageProc},
    {"Desktop_Icons", IDD_PAGE_DESKTOP_ICONS, SettingsDialog::desktopIconsPageProc},
    {"Atmosphere", IDD_PAGE_ATMOSPHERE, SettingsDialog::atmospherePageProc},
    {"Themes", IDD_PAGE_THEMES, SettingsDialog::themesPageProc},
    {"Language", IDD_PAGE_LANGUAGE, SettingsDialog::languagePageProc},
};

const char* const kLanguageValue = "Language";

// The language when the dialog opened; Cancel goes back to it also when none is stored yet.
int openingLanguage = 0;

// Null before initDialog has stored the array and again once close has reset it; getPage and close
// both test for that.
HWND* pagesOf(HWND frame) { return reinterpret_cast<HWND*>(GetWindowLongPtrA(frame, GWLP_USERDATA)); }

void showPage(HWND frame, int index, int command) {
    HWND page = SettingsDialog::getPage(frame, index);
    if (page) ShowWindow(page, command);
}

// One routine serves both uses: insert adds the tab when the dialog opens, and without it the text
// of an existing tab is replaced after a language change.
void setTabText(HWND tabs, int index, bool insert) {
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(Language::get().getText(kPages[index].key).c_str());
    SendMessageA(tabs, insert ? TCM_INSERTITEMA : TCM_SETITEMA, WPARAM(index), LPARAM(&item));
}

void initDialog(HWND frame) {
    Settings::get().setDialogWindow(frame);
    openingLanguage = Language::get().getCurrent();
    DialogTools::centerWindow(frame);
    HWND tabs = GetDlgItem(frame, IDC_SETTINGS_TABS);
    // The tabs go in before the area is measured, because the display area computed below leaves
    // out the space their labels take.
    for (int i = 0; i < SettingsDialog::PageCount; ++i) setTabText(tabs, i, true);
    HWND* pages = new HWND[SettingsDialog::PageCount];
    // The pages sit in the tab control's display area, in front of it.
    RECT area;
    GetWindowRect(tabs, &area);
    // Treats the rectangle as two points and moves them from screen to frame client coordinates,
    // the ones a child window is positioned in. TCM_ADJUSTRECT with FALSE then shrinks the
    // control's outer rectangle to its display area.
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&area), 2);
    SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, LPARAM(&area));
    const HINSTANCE instance = HINSTANCE(GetWindowLongPtrA(frame, GWLP_HINSTANCE));
    const bool themed = OSVersion::isWindowsXPOrLater();
    for (int i = 0; i < SettingsDialog::PageCount; ++i) {
        // The page procedure gets its own WM_INITDIALOG inside this call, when the frame's user
        // data is not yet set, so getPage still returns null for every page at that time. A failed
        // creation leaves a null entry, which the users of the array skip.
        pages[i] = CreateDialogParamA(instance, MAKEINTRESOURCEA(kPages[i].resource), frame,
                                      kPages[i].procedure, 0);
        if (!pages[i]) continue;
        SetWindowPos(pages[i], HWND_TOP, area.left, area.top, 0, 0, SWP_NOSIZE);
        if (themed) DialogTools::enableThemeDialogTexture(pages[i], 6 /* ETDT_ENABLETAB */);
    }
    // Stored only after the loop has filled all entries: new leaves them uninitialised, and
    // getPage would otherwise hand out garbage handles.
    SetWindowLongPtrA(frame, GWLP_USERDATA, LONG_PTR(pages));
    showPage(frame, 0, SW_SHOW);
    SetWindowTextA(frame, Language::get().getText("Settings").c_str());
    SetDlgItemTextA(frame, IDCANCEL, Language::get().getText("Cancel").c_str());
}

// Re-applies every value the pages may have previewed; each setter also rewrites its stored bytes.
void revert() {
    Settings& settings = Settings::get();
    Settings::Theme& theme = *settings.getCurrentTheme();
    // Handing a getter's result back to its own setter is deliberate: previews change the running
    // scene while the settings object keeps the stored value, so the setter brings the scene back
    // to it.
    theme.setLightingColor(theme.getLightingColor());
    theme.setAmbientLighting(theme.getAmbientLighting());
    theme.setLightingDirection(theme.getLightingDirection());
    theme.setUserLightingDirection(theme.getUserLightingDirection());

    settings.setShadow(settings.getShadow());
    // The coordinates are copied first, so the setter receives an array of its own rather than
    // what the getter returned.
    const int32_t point[2] = {settings.getThrowInPoint()[0], settings.getThrowInPoint()[1]};
    settings.setThrowInPoint(point);
    settings.setThrowInPointIllumination(settings.getThrowInPointIllumination());
    settings.setFadeInFilenames(settings.getFadeInFilenames());
    settings.setFadeInFilenamesDist(settings.getFadeInFilenamesDist());
    settings.setDynMousePointer(settings.getDynMousePointer());
    settings.readDesktopSymbols();

    theme.setCustomIconStyle(theme.getCustomIconStyle());
    theme.setIconStyle(theme.getIconStyle());
    theme.setIconReflection(theme.getIconReflection());
    theme.setCustomWall(theme.getCustomWall());
    theme.setCustomFloor(theme.getCustomFloor());
    theme.setAmbient(theme.getAmbient());
    theme.setSurfaceReflection(theme.getSurfaceReflection());
    theme.setWallRepeat(theme.getWallRepeat());
    theme.setSurfaceRepeat(theme.getSurfaceRepeat());
    // The setters above change the style and the atmosphere only when they differ, so a custom
    // picture previewed over a stored custom one would stay: the theme is applied once more,
    // which reloads its custom pictures.
    if (theme.getIconStyle() == 3 || theme.getAmbient() == 8) theme.apply();

    // The opening language is set first and load runs second, so a stored language wins and the
    // opening one remains when load finds nothing. The host is told only after both.
    Language::get().setCurrent(openingLanguage);
    Language::get().load(settings.getRegistryKey(), kLanguageValue);
    SettingsDialogHost::current().refreshLanguage();
    SettingsDialogHost::current().invalidateView();
}

void close(HWND frame, int command) {
    SettingsDialogHost::current().setShowThrowInPoint(0);
    HWND* pages = pagesOf(frame);
    // Cleared before the pages are destroyed, so that code reached by messages during their
    // destruction gets null from getPage instead of a dying window or a freed array.
    SetWindowLongPtrA(frame, GWLP_USERDATA, 0);
    if (pages) {
        for (int i = 0; i < SettingsDialog::PageCount; ++i)
            if (pages[i]) DestroyWindow(pages[i]);
        delete[] pages;
    }
    Settings::get().setDialogWindow(nullptr);
    // Ends the modal loop, so DialogBoxParamA in Settings::showDialog returns; the command becomes
    // its result.
    EndDialog(frame, command);
}

// TCN_SELCHANGING arrives while the old tab is still current and TCN_SELCHANGE after the switch,
// so the same query gives the page to hide and then the page to show. Going from tab 0 to tab 3
// hides page 0, shows page 3 and turns the throw-in point's marker on; going on to tab 1 turns it
// off. The 0 returned lets the switch go ahead.
INT_PTR onNotify(HWND frame, const NMHDR* header) {
    if (header->code != TCN_SELCHANGING && header->code != TCN_SELCHANGE) return 0;
    // The tab control answers -1 while no tab is selected; getPage ignores such an index.
    const int index = int(SendMessageA(header->hwndFrom, TCM_GETCURSEL, 0, 0));
    if (header->code == TCN_SELCHANGING) {
        showPage(frame, index, SW_HIDE);
    } else {
        showPage(frame, index, SW_SHOW);
        SettingsDialogHost::current().setShowThrowInPoint(index == SettingsDialog::ThrowInPoint ? 1 : 0);
    }
    SettingsDialogHost::current().invalidateView();
    return 0;
}

}  // namespace

HWND SettingsDialog::getPage(HWND frame, int index) {
    HWND* pages = pagesOf(frame);
    if (!pages || index < 0 || index >= PageCount) return nullptr;
    return pages[index];
}

// One instance for the whole process, created on first use; it outlives the dialog.
SettingsDialog::Pictures& SettingsDialog::pictures() {
    static Pictures pictures;
    return pictures;
}

// Renames the tabs in place, so the selection and the pages stay as they are. Texts inside a page
// are not touched here; pages set those on WM_SETTINGS_REFRESH_TEXTS.
void SettingsDialog::refreshTexts(HWND frame) {
    HWND tabs = GetDlgItem(frame, IDC_SETTINGS_TABS);
    for (int i = 0; i < PageCount; ++i) setTabText(tabs, i, false);
    SetWindowTextA(frame, Language::get().getText("Settings").c_str());
    SetDlgItemTextA(frame, IDCANCEL, Language::get().getText("Cancel").c_str());
}

// Does not close anything: the Themes page also calls it to save a theme while the dialog stays
// open. Pages that could not be created are skipped, and their settings keep their values.
void SettingsDialog::commit(HWND frame) {
    Settings& settings = Settings::get();
    Settings::Theme& theme = *settings.getCurrentTheme();
    if (HWND page = getPage(frame, General)) PageWindow(page).commit(SettingsPages::generalPage());
    if (HWND page = getPage(frame, Wallpaper)) PageWindow(page).commit(SettingsPages::wallpaperPage());
    if (HWND page = getPage(frame, Lighting)) PageWindow(page).commit(SettingsPages::lightingPage());
    if (HWND page = getPage(frame, ThrowInPoint)) PageWindow(page).commit(SettingsPages::throwInPointPage());
    if (HWND page = getPage(frame, Selection)) PageWindow(page).commit(SettingsPages::selectionPage());
    settings.writeDesktopSymbols();
    Pictures& chosen = pictures();
    if (HWND page = getPage(frame, DesktopIcons)) {
        // The picture's path is set before the page commits the style, the order revert uses too,
        // so the new path is already in place when the style changes.
        theme.setCustomIconStyle(chosen.iconTexture);
        PageWindow(page).commit(SettingsPages::desktopIconsPage());
        // A negative strength means the preview has none to give, and the page's last known one is
        // used. A strength of 0 is a real value and is stored as 0.
        const int strength = SettingsPreview::iconReflection();
        theme.setIconReflection(strength >= 0 ? strength : chosen.iconReflection);
    }
    if (HWND page = getPage(frame, Atmosphere)) {
        theme.setCustomWall(chosen.wall);
        theme.setCustomFloor(chosen.floor);
        PageWindow(page).commit(SettingsPages::atmospherePage());
    }
    Language::get().save(settings.getRegistryKey(), kLanguageValue);
    // Comes last because the host adds and removes items according to the settings written above.
    SettingsDialogHost::current().updateSpecialIcons();
}

INT_PTR CALLBACK SettingsDialog::dialogProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: initDialog(frame); return TRUE;
    case WM_NOTIFY: return onNotify(frame, reinterpret_cast<const NMHDR*>(lParam));
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            commit(frame);
            close(frame, IDOK);
            return TRUE;
        }
        // Esc and the frame's close box also arrive as IDCANCEL, so they revert the previews as
        // well.
        if (LOWORD(wParam) == IDCANCEL) {
            revert();
            close(frame, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
