// The information dialog (version, date, contact data with two links) and the keyboard-layout
// dialog (what the mouse buttons and keys do).
#include "app/win32/Dialogs.h"

#include "ResourceIds.h"
#include "base/Language.h"
#include "settings/win32/HyperLink.h"

namespace {

// Each handle is set in WM_INITDIALOG and cleared in WM_DESTROY. While it is set, a second request
// raises the open dialog instead of creating another.
HWND g_infoDialog = nullptr;
HWND g_keyboardDialog = nullptr;

// Travels to the dialog procedure as a pointer in lParam and is read only during WM_INITDIALOG.
struct InfoValues {
    const char* version;
    const char* date;
};

// The dialog's two links: the web address and the mail address. They live as long as the program;
// each opening of the dialog attaches them to its controls again.
DialogTools::HyperLink& internetLink() {
    static DialogTools::HyperLink link;
    return link;
}
DialogTools::HyperLink& emailLink() {
    static DialogTools::HyperLink link;
    return link;
}

// TRUE means the message is dealt with; FALSE leaves it to the dialog manager's default handling.
INT_PTR CALLBACK infoDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        g_infoDialog = dialog;
        const InfoValues* values = reinterpret_cast<const InfoValues*>(lParam);
        Dialogs::setTitle(dialog, "Info");
        const struct {
            int control;
            const char* key;
        } texts[] = {
            {IDC_INFO_VERSION_GROUP, "Version_Info"}, {IDC_INFO_NAME, "Name"}, {IDC_INFO_VERSION, "Version"},
            {IDC_INFO_DATE, "Date"}, {IDC_INFO_PRODUCT_GROUP, "Product_Information"},
            {IDC_INFO_DEVELOPER, "Developer"}, {IDC_INFO_INTERNET, "Internet"}, {IDC_INFO_PHONE, "Phone"},
            {IDC_INFO_DEVELOPER_VALUE, "DeveloperCt"}, {IDC_INFO_PHONE_VALUE, "PhoneCt"},
            {IDC_INFO_INTERNET_LINK, "InternetCt"}, {IDC_INFO_EMAIL_LINK, "EMailCt"},
        };
        // Fills the labels and also the two link controls, whose texts are passed once more to the
        // link objects below.
        for (const auto& t : texts) Dialogs::setText(dialog, t.control, t.key);
        // Without values the version and date fields are left blank.
        SetDlgItemTextA(dialog, IDC_INFO_VERSION_VALUE, values ? values->version : "");
        SetDlgItemTextA(dialog, IDC_INFO_DATE_VALUE, values ? values->date : "");
        internetLink().create(dialog, IDC_INFO_INTERNET_LINK, Language::get().getText("InternetCt").c_str());
        emailLink().create(dialog, IDC_INFO_EMAIL_LINK, Language::get().getText("EMailCt").c_str());
        return TRUE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // The dialog manager sends IDCANCEL for Escape and for the close box too, so this one test
        // covers each usual way of closing.
        if (id == IDOK || id == IDCANCEL) {
            EndDialog(dialog, 1);
            return TRUE;
        }
        return FALSE;
    }
    case WM_DESTROY:
        // Clearing the handle here rather than next to EndDialog also covers a dialog destroyed in
        // another way, for example together with its owner. FALSE lets the default handling go on.
        g_infoDialog = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}

// Works like infoDialogProc but ignores lParam, since all its texts come from the language keys in
// the table.
INT_PTR CALLBACK keyboardDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        g_keyboardDialog = dialog;
        Dialogs::setTitle(dialog, "Keyboard_Layout");
        const struct {
            int control;
            const char* key;
        } texts[] = {
            {IDC_KEYS_LEFT_MOUSE, "Left_Mouse"}, {IDC_KEYS_LEFT_MOUSE_TEXT, "Left_MouseCt"},
            {IDC_KEYS_RIGHT_MOUSE, "Right_Mouse"}, {IDC_KEYS_RIGHT_MOUSE_TEXT, "Right_MouseCt"},
            {IDC_KEYS_SHIFT, "Shift"}, {IDC_KEYS_SHIFT_TEXT, "ShiftCt"},
            {IDC_KEYS_SHIFT_RIGHT, "ShiftRM"}, {IDC_KEYS_SHIFT_RIGHT_TEXT, "ShiftRMCt"},
            {IDC_KEYS_CTRL, "Ctrl"}, {IDC_KEYS_CTRL_TEXT, "CtrlCt"},
            {IDC_KEYS_CTRL_XCV, "CtrlXCV"}, {IDC_KEYS_CTRL_XCV_TEXT, "CtrlXCVCt"},
        };
        for (const auto& t : texts) Dialogs::setText(dialog, t.control, t.key);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 1);
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        g_keyboardDialog = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}

}  // namespace

namespace Dialogs {

HWND infoDialog() { return g_infoDialog; }
HWND keyboardDialog() { return g_keyboardDialog; }

INT_PTR showInfo(HINSTANCE instance, HWND owner, const char* version, const char* date) {
    // A modal dialog still dispatches messages to the program's other windows, so the command can
    // arrive again while it is open. The result is then 0, against 1 after the dialog was closed
    // with OK or Cancel.
    if (bringToFront(g_infoDialog)) return 0;
    // May live on the stack because DialogBoxParamA returns only after the dialog has closed.
    InfoValues values = {version, date};
    return DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_INFORMATION), owner, infoDialogProc,
                           reinterpret_cast<LPARAM>(&values));
}

// Follows the same pattern as showInfo: 0 when an open dialog was raised, 1 after closing.
INT_PTR showKeyboardLayout(HINSTANCE instance, HWND owner) {
    if (bringToFront(g_keyboardDialog)) return 0;
    return DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_KEYBOARD_LAYOUT), owner, keyboardDialogProc, 0);
}

}  // namespace Dialogs
