// The Themes page: the list of known themes, and creating, renaming, loading (previewed only),
// saving and removing theme files. A typed name must make a file inside the Themes folder and
// must not collide, also not in letter case, with a listed theme or a file already there.
#include "SettingsControlIds.h"
#include "base/Language.h"
#include "base/Log.h"
#include "settings/FileOps.h"
#include "settings/Settings.h"
#include "settings/Theme.h"
#include "settings/ThemeActions.h"
#include "settings/win32/DialogServices.h"
#include "settings/win32/DialogTools.h"
#include "settings/win32/PageWindow.h"
#include "settings/win32/SettingsDialog.h"

#include <vector>

namespace {

// Manages theme files through a list box whose line i stands for theme i of the settings' list.
// The handlers find their theme by that position, so an insertion or removal has to be made in
// both lists at the same place; fillThemeList rebuilds both. New and rename take their name
// through checkedName, save and remove ask the user first, and load changes only the scene and the
// other pages. Built-in themes can be loaded but not renamed, saved or removed.
const PageText kTexts[] = {
    {IDC_THEMES_NEW, "New"},       {IDC_THEMES_RENAME, "Rename"},       {IDC_THEMES_LOAD, "Load"},
    {IDC_THEMES_SAVE, "Change"},   {IDC_THEMES_REMOVE, "Remove"},       {IDC_THEMES_UPDATE, "ThemeUpdate"},
    {IDC_THEMES_OPEN_FOLDER, "OpenFolder"},
};

// language-key-accessor: langText
// language-key-accessor: formatted
const char* langText(const char* key) { return Language::get().getText(key).c_str(); }

// A key's text with its one "%s" filled in.
String formatted(const char* key, const String& name) {
    String result;
    String::format(result, langText(key), name.c_str());
    return result;
}

int ask(HWND page, const String& message, const String& caption, UINT style) {
    return DialogServices::current().message(page, message.c_str(), caption.c_str(), style);
}

String lower(String name) {
    name.toLower();
    return name;
}

HWND listOf(HWND page) { return GetDlgItem(page, IDC_THEMES_LIST); }

// LB_GETTEXTLEN does not count the terminating zero, hence the extra byte: "Blue" gives 4 and
// needs 5. An index without a line gives -1, which comes back as an empty string.
String lineText(HWND list, int index) {
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, WPARAM(index), 0);
    if (length <= 0) return String();
    std::vector<char> buffer(size_t(length) + 1, 0);
    SendMessageA(list, LB_GETTEXT, WPARAM(index), LPARAM(buffer.data()));
    return String(buffer.data());
}

// Looks in turn for an exact match or the translated name of the default theme, for a match
// without letter case, and for a file on disk. The last test catches files that are in the folder
// but not in the list.
bool nameTaken(const String& name) {
    if (Settings::get().findTheme(name) || name == Language::get().getText("ThemeDefault")) return true;
    // Theme files are told apart without letter case: "blue" would overwrite "Blue.theme".
    const String wanted = lower(name);
    for (List<Settings::Theme*>::Node* node = Settings::get().getThemes().first(); node; node = node->next)
        if (lower(node->element->getName()) == wanted) return true;
    return !FileOps::isMissing(Settings::Theme::makePath(name));
}

// The typed name when it may name a new theme; otherwise the user is told why and empty comes back.
String checkedName(HWND page) {
    const String name = DialogTools::getText(GetDlgItem(page, IDC_THEMES_NAME));
    if (name.getLength() == 0) {
        ask(page, langText("ThemeEmptyName"), langText("ThemeEmptyNameTitle"), MB_OK | MB_ICONINFORMATION);
        return String();
    }
    if (!Settings::Theme::isValidName(name)) {
        Log::info("Theme name [%s] refused: it does not name a file of the Themes folder.", name.c_str());
        ask(page, formatted("ThemeInvalidName", name), langText("ThemeInvalidNameTitle"), MB_OK | MB_ICONINFORMATION);
        return String();
    }
    // nameTaken builds a file path from the name, so it runs only after isValidName has accepted
    // it.
    if (nameTaken(name)) {
        ask(page, formatted("ThemeNameExist", name), formatted("ThemeNameExistTitle", name), MB_OK | MB_ICONINFORMATION);
        return String();
    }
    return name;
}

void onNew(HWND page) {
    const String name = checkedName(page);
    if (name.getLength() == 0) return;
    HWND list = listOf(page);
    // Index -1 appends the line, and LB_INSERTSTRING never sorts, unlike LB_ADDSTRING. The theme
    // is appended to the settings' list below, so both ends still match.
    const LRESULT line = SendMessageA(list, LB_INSERTSTRING, WPARAM(-1), LPARAM(name.c_str()));
    SendMessageA(list, LB_SETCURSEL, WPARAM(line), 0);
    Settings::Theme* theme = new Settings::Theme(Settings::Theme::makePath(name));
    Settings::get().getThemes().pushBack(theme);
    theme->saveToFile();
    // Setting the selection by message sends no LBN_SELCHANGE, so the buttons have to be updated
    // by hand.
    SettingsDialog::updateThemeButtons(page, list);
}

void onRename(HWND page) {
    HWND list = listOf(page);
    const int line = int(SendMessageA(list, LB_GETCURSEL, 0, 0));
    Settings::Theme* theme = SettingsDialog::getSelectedTheme(list);
    if (line < 0 || !theme || theme->isBuiltIn()) return;
    // A change of letter case alone is refused too: the theme being renamed is itself in the list
    // the name is compared with.
    const String name = checkedName(page);
    if (name.getLength() == 0) return;
    // A list box cannot change a line's text, so the line is removed and put back at the same
    // index, which keeps it level with its theme. If the rename fails, the whole list is rebuilt
    // instead.
    SendMessageA(list, LB_DELETESTRING, WPARAM(line), 0);
    if (theme->rename(name)) {
        SendMessageA(list, LB_INSERTSTRING, WPARAM(line), LPARAM(name.c_str()));
        SendMessageA(list, LB_SETCURSEL, WPARAM(line), 0);
    } else {
        SettingsDialog::fillThemeList(page, list);
    }
    SettingsDialog::updateThemeButtons(page, list);
}

// Shows a theme without storing it. Say the stored icon style is 1 and the loaded theme has 2: the
// current theme takes 2, apply puts 2 into the scene, the pages reread 2, and then memory goes
// back to 1 with no second apply. OK then commits the 2 from the pages, while Cancel re-applies
// the 1.
void onLoad(HWND page) {
    Settings::Theme* theme = SettingsDialog::getSelectedTheme(listOf(page));
    if (!theme) return;
    // Built-ins have no file; their values are already in memory.
    if (!theme->isBuiltIn()) theme->loadFromFile();
    Settings::Theme& current = *Settings::get().getCurrentTheme();
    const Settings::Theme kept = current;
    current.copyAppearance(*theme);
    current.apply();
    HWND frame = GetParent(page);
    // These pages are made to read the current theme again by sending them WM_INITDIALOG, so their
    // handlers must cope with running more than once. It has to happen before the kept values
    // return.
    for (int index : {SettingsDialog::Lighting, SettingsDialog::Selection, SettingsDialog::DesktopIcons,
                      SettingsDialog::Atmosphere})
        if (HWND other = SettingsDialog::getPage(frame, index)) SendMessageA(other, WM_INITDIALOG, 0, 0);
    // The stored values are back in memory; OK stores what the pages now show.
    current.copyAppearance(kept);
    MessageBeep(MB_ICONASTERISK);
}

// Save and Remove ask first. The question is modal over the page, yet its answer acts on the
// theme found again by name afterwards: the page holds no theme object across the question.
void onSave(HWND page) {
    const Settings::Theme* selected = SettingsDialog::getSelectedTheme(listOf(page));
    if (!selected || selected->isBuiltIn()) return;
    const String name = selected->getName();
    const String shown = selected->getDisplayName();
    if (ask(page, formatted("ChangeTheme", shown), formatted("ChangeThemeTitle", shown),
            MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (ThemeActions::findStored(name) < 0) {
        Log::info("Theme [%s] is no longer listed; the dialog is not stored.", name.c_str());
        return;
    }
    SettingsDialog::commit(GetParent(page));
    if (!ThemeActions::save(name)) return;
    ask(page, formatted("ThemeChangeOK", shown), langText("ThemeChangeOKTitle"),
        MB_OK | MB_ICONINFORMATION);
}

void onRemove(HWND page) {
    HWND list = listOf(page);
    const Settings::Theme* selected = SettingsDialog::getSelectedTheme(list);
    if (int(SendMessageA(list, LB_GETCURSEL, 0, 0)) < 0 || !selected || selected->isBuiltIn())
        return;
    const String name = selected->getName();
    if (ask(page, formatted("RemoveTheme", selected->getDisplayName()),
            langText("RemoveThemeTitle"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const int line = ThemeActions::remove(name);
    if (line >= 0) SendMessageA(list, LB_DELETESTRING, WPARAM(line), 0);
    SettingsDialog::updateThemeButtons(page, list);
}

}  // namespace

// The settings' list is rebuilt before it is walked, and the lines are appended in its order.
// Emptying the list box also drops the selection.
void SettingsDialog::fillThemeList(HWND, HWND list) {
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    Settings::get().buildThemeList();
    for (List<Settings::Theme*>::Node* node = Settings::get().getThemes().first(); node; node = node->next)
        SendMessageA(list, LB_INSERTSTRING, WPARAM(-1), LPARAM(node->element->getDisplayName().c_str()));
}

// Line i of the list shows theme i of the list of themes.
Settings::Theme* SettingsDialog::getSelectedTheme(HWND list) {
    // Without a selection LB_GETCURSEL gives -1, which is passed on as it is; callers test the
    // result for null.
    return Settings::get().themeAt(int(SendMessageA(list, LB_GETCURSEL, 0, 0)));
}

// Rename, save and remove need a theme with a file of its own, while load also works for a
// built-in one. With a selection, the name box takes over the line's text; without one, whatever
// was typed stays.
void SettingsDialog::updateThemeButtons(HWND page, HWND list) {
    const Settings::Theme* theme = getSelectedTheme(list);
    const bool own = theme && !theme->isBuiltIn();
    EnableWindow(GetDlgItem(page, IDC_THEMES_RENAME), own);
    EnableWindow(GetDlgItem(page, IDC_THEMES_SAVE), own);
    EnableWindow(GetDlgItem(page, IDC_THEMES_REMOVE), own);
    EnableWindow(GetDlgItem(page, IDC_THEMES_LOAD), theme != nullptr);
    if (theme)
        SetDlgItemTextA(page, IDC_THEMES_NAME,
                        lineText(list, int(SendMessageA(list, LB_GETCURSEL, 0, 0))).c_str());
}

INT_PTR CALLBACK SettingsDialog::themesPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        // No line is selected after the list is filled, so the buttons that act on a selected
        // theme start disabled.
        for (int id : {IDC_THEMES_RENAME, IDC_THEMES_LOAD, IDC_THEMES_SAVE, IDC_THEMES_REMOVE})
            EnableWindow(GetDlgItem(page, id), FALSE);
        fillThemeList(page, listOf(page));
        setPageTexts(kTexts, page);
        return TRUE;
    case WM_SETTINGS_REFRESH_TEXTS:
        // The list is filled again as well, so that the display names are fetched anew.
        fillThemeList(page, listOf(page));
        setPageTexts(kTexts, page);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_THEMES_LIST:
            // The list box sends its other notifications under the same control id, so the code in
            // the high word has to be checked.
            if (HIWORD(wParam) == LBN_SELCHANGE) updateThemeButtons(page, listOf(page));
            break;
        case IDC_THEMES_NEW: onNew(page); break;
        case IDC_THEMES_RENAME: onRename(page); break;
        case IDC_THEMES_LOAD: onLoad(page); break;
        case IDC_THEMES_SAVE: onSave(page); break;
        case IDC_THEMES_REMOVE: onRemove(page); break;
        case IDC_THEMES_UPDATE: fillThemeList(page, listOf(page)); break;
        case IDC_THEMES_OPEN_FOLDER:
            DialogServices::current().openInShell(page, Settings::get().getThemesDirectory().c_str());
            break;
        }
        return FALSE;
    }
    return FALSE;
}
