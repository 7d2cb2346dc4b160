// Helpers shared by the dialog procedures: texts from the current language.
// language-key-accessor: setText 2
// language-key-accessor: setTitle 1
#include "app/win32/Dialogs.h"

#include "base/Language.h"

namespace Dialogs {

void setText(HWND dialog, int control, const char* key) {
    SetDlgItemTextA(dialog, control, Language::get().getText(key).c_str());
}

void setTitle(HWND dialog, const char* key) { SetWindowTextA(dialog, Language::get().getText(key).c_str()); }

bool bringToFront(HWND dialog) {
    if (!dialog || !IsWindow(dialog)) return false;
    SetForegroundWindow(dialog);
    return true;
}

}  // namespace Dialogs
