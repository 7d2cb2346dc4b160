// The Language page: the program's language, switched at once for the whole dialog and the
// desktop; the commit stores it and Cancel puts the stored one back. Each line of the sorted list
// carries its language's index, so a line selects exactly its language.
#include "SettingsControlIds.h"
#include "base/Language.h"
#include "settings/win32/PageWindow.h"
#include "settings/win32/SettingsDialog.h"
#include "settings/win32/SettingsDialogHost.h"

namespace {

const PageText kTexts[] = {{IDC_LANGUAGE_GROUP, "LanguageGroup"}};

void fill(HWND page) {
    HWND list = GetDlgItem(page, IDC_LANGUAGE_LIST);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    Language& language = Language::get();
    for (int i = 0; i < language.getCount(); ++i) {
        const LRESULT line = SendMessageA(list, CB_ADDSTRING, 0, LPARAM(language.getText("MyLanguage", i).c_str()));
        if (line < 0) continue;
        SendMessageA(list, CB_SETITEMDATA, WPARAM(line), LPARAM(i));
    }
    const int count = int(SendMessageA(list, CB_GETCOUNT, 0, 0));
    for (int line = 0; line < count; ++line)
        if (int(SendMessageA(list, CB_GETITEMDATA, WPARAM(line), 0)) == language.getCurrent())
            SendMessageA(list, CB_SETCURSEL, WPARAM(line), 0);
}

void onSelect(HWND page) {
    HWND list = GetDlgItem(page, IDC_LANGUAGE_LIST);
    const LRESULT line = SendMessageA(list, CB_GETCURSEL, 0, 0);
    if (line < 0) return;
    const int index = int(SendMessageA(list, CB_GETITEMDATA, WPARAM(line), 0));
    if (index < 0 || index >= Language::get().getCount()) return;
    Language::get().setCurrent(index);
    HWND frame = GetParent(page);
    SettingsDialog::refreshTexts(frame);
    for (int i = 0; i < SettingsDialog::PageCount; ++i)
        if (HWND other = SettingsDialog::getPage(frame, i)) SendMessageA(other, WM_SETTINGS_REFRESH_TEXTS, 0, 0);
    InvalidateRect(page, nullptr, TRUE);
    SettingsDialogHost::current().refreshLanguage();
    SettingsDialogHost::current().invalidateView();
}

}  // namespace

INT_PTR CALLBACK SettingsDialog::languagePageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        fill(page);
        setPageTexts(kTexts, page);
        return TRUE;
    case WM_SETTINGS_REFRESH_TEXTS: setPageTexts(kTexts, page); return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_LANGUAGE_LIST && HIWORD(wParam) == CBN_SELCHANGE) onSelect(page);
        return FALSE;
    }
    return FALSE;
}
