// The rename dialog of the selected icon and the first-run question. The rename dialog is a
// wide-character window: its edit shows and takes any name the file system has, which the
// ANSI form would turn into "?" where the code page lacks a character.
#include "app/win32/Dialogs.h"

#include "base/win32/WideText.h"
#include "ResourceIds.h"

#include <string>

namespace {

INT_PTR CALLBACK renameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    Dialogs::RenameTarget* target = reinterpret_cast<Dialogs::RenameTarget*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        target = reinterpret_cast<Dialogs::RenameTarget*>(lParam);
        if (!target || target->selectedCount() != 1) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        Dialogs::setTitle(dialog, "Rename");
        {
            std::wstring name;
            WideText::toWide(target->displayName(), name);
            SetDlgItemTextW(dialog, IDC_RENAME_EDIT, name.c_str());
        }
        Dialogs::setText(dialog, IDCANCEL, "Cancel");
        SendDlgItemMessageW(dialog, IDC_RENAME_EDIT, EM_LIMITTEXT, MAX_PATH - 1, 0);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK && target) {
            wchar_t name[MAX_PATH] = {};
            GetDlgItemTextW(dialog, IDC_RENAME_EDIT, name, MAX_PATH);
            if (target->rename(WideText::fromWide(name).c_str())) {
                EndDialog(dialog, 1);
            } else {
                // The shell refused (an existing name, a bad character): the user corrects it.
                HWND edit = GetDlgItem(dialog, IDC_RENAME_EDIT);
                SetFocus(edit);
                SendMessageW(edit, EM_SETSEL, 0, -1);
            }
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 2);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK firstRunDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        Dialogs::setTitle(dialog, "Please_Select");
        Dialogs::setText(dialog, IDC_FIRST_RUN_TEXT, "Executed_First_Time");
        Dialogs::setText(dialog, IDC_FIRST_RUN_UNORDERED, "Unordered");
        Dialogs::setText(dialog, IDC_FIRST_RUN_ORDERED, "Ordered");
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_FIRST_RUN_ORDERED: EndDialog(dialog, IDC_FIRST_RUN_ORDERED); return TRUE;
        case IDC_FIRST_RUN_UNORDERED:
        // Escape and the close box arrive as IDCANCEL and share the unordered answer, so the
        // caller receives one of the two button ids.
        case IDCANCEL: EndDialog(dialog, IDC_FIRST_RUN_UNORDERED); return TRUE;
        default: return FALSE;
        }
    default:
        return FALSE;
    }
}

}  // namespace

namespace Dialogs {

INT_PTR showRename(HINSTANCE instance, HWND owner, RenameTarget* target) {
    return DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_RENAME), owner, renameDialogProc,
                           reinterpret_cast<LPARAM>(target));
}

INT_PTR showFirstRun(HINSTANCE instance, HWND owner) {
    return DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_FIRST_RUN), owner, firstRunDialogProc, 0);
}

}  // namespace Dialogs
