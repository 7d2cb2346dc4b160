// The small modal dialogs of the program: rename, information, first run and keyboard layout.
// Each takes all its texts from the current language when it opens. The information and
// keyboard-layout dialogs are brought to the front when their command comes while they are
// open; their window handles are cleared when they close, so a reused handle never counts.
#pragma once

#include "base/String.h"

#include <windows.h>

namespace Dialogs {

// What the rename dialog renames: the selection's icons.
class RenameTarget {
public:
    virtual ~RenameTarget() = default;
    virtual int selectedCount() = 0;
    // The display name of the first selected icon (extension hidden as Explorer shows it), UTF-8.
    virtual String displayName() = 0;
    // Renames the first selected icon to the UTF-8 name; false when the shell refused.
    virtual bool rename(const char* newName) = 0;
};

// 1 after a rename, 2 when cancelled; 0 at once unless exactly one icon is selected.
INT_PTR showRename(HINSTANCE instance, HWND owner, RenameTarget* target);

// The program's version and date as the information dialog shows them.
INT_PTR showInfo(HINSTANCE instance, HWND owner, const char* version, const char* date);
INT_PTR showKeyboardLayout(HINSTANCE instance, HWND owner);
// The open dialogs; null while closed.
HWND infoDialog();
HWND keyboardDialog();

// The first-run question: IDC_FIRST_RUN_ORDERED only for an explicit "Ordered"; Return, Escape
// and closing answer IDC_FIRST_RUN_UNORDERED.
INT_PTR showFirstRun(HINSTANCE instance, HWND owner);

// Shared by the dialog procedures.
void setText(HWND dialog, int control, const char* key);
void setTitle(HWND dialog, const char* key);
// Brings an open dialog to the front; false when it is not open.
bool bringToFront(HWND dialog);

}  // namespace Dialogs
