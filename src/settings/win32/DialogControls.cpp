// Centring, check boxes, texts, typed numbers, trackbars and the visual-style page background.
#include "settings/DialogMath.h"
#include "settings/win32/DialogServices.h"
#include "settings/win32/DialogTools.h"

#include <commctrl.h>

#include <vector>

namespace DialogTools {

// Centres on the primary screen, whose size SM_CXSCREEN and SM_CYSCREEN give, not on the owner or
// another monitor. Size and stacking order stay.
void centerWindow(HWND window) {
    RECT rect;
    if (!GetWindowRect(window, &rect)) return;
    const int x = DialogMath::centeredOrigin(GetSystemMetrics(SM_CXSCREEN), rect.right - rect.left);
    const int y = DialogMath::centeredOrigin(GetSystemMetrics(SM_CYSCREEN), rect.bottom - rect.top);
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER);
}

void setCheck(HWND dialog, int id, int flag) {
    SendDlgItemMessageA(dialog, id, BM_SETCHECK, flag ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Only BST_CHECKED counts, so a three-state box in its indeterminate state reads as unchecked.
bool isChecked(HWND dialog, int id) {
    return SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool isChecked(HWND control) { return SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED; }

int32_t readInt(HWND dialog, int id) {
    // Room for 12 characters and the terminator, enough for "-2147483648" with its 11; longer
    // input is cut before parsing. The zeroed buffer leaves an empty text if the control does not
    // exist.
    char text[13] = {0};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return DialogMath::parseInt(text);
}

// A null control or an empty text gives an empty string. The reported length excludes the
// terminator and may be larger than the real one, so the result is built up to the terminator, not
// from the length.
String getText(HWND control) {
    const int length = control ? GetWindowTextLengthA(control) : 0;
    if (length <= 0) return String();
    std::vector<char> text(size_t(length) + 1, 0);
    GetWindowTextA(control, text.data(), length + 1);
    return String(text.data());
}

void initTrackbar(HWND dialog, int id, int low, int high, int pageSize, int position) {
    HWND bar = GetDlgItem(dialog, id);
    // The range comes before the position, because a trackbar limits a new position to its current
    // range. MAKELPARAM packs both ends into 16 bits each, so low and high must fit.
    SendMessageA(bar, TBM_SETRANGE, TRUE, MAKELPARAM(low, high));
    SendMessageA(bar, TBM_SETPAGESIZE, 0, pageSize);
    SendMessageA(bar, TBM_SETSEL, FALSE, MAKELPARAM(low, high));
    SendMessageA(bar, TBM_SETPOS, TRUE, position);
}

int32_t getTrackbarPos(HWND dialog, int id) {
    return int32_t(SendDlgItemMessageA(dialog, id, TBM_GETPOS, 0, 0));
}

HRESULT enableThemeDialogTexture(HWND window, DWORD flags) {
    const HRESULT notImplemented = HRESULT(0x80070078);
    HMODULE library = LoadLibraryA("uxtheme.dll");
    if (!library) return notImplemented;
    using Function = HRESULT(WINAPI*)(HWND, DWORD);
    auto function = reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(library, "EnableThemeDialogTexture")));
    const HRESULT result = function ? function(window, flags) : notImplemented;
    // Released only after the call, since the function pointer is valid only while the library is
    // loaded.
    FreeLibrary(library);
    return result;
}

bool openFileDialog(HWND owner, String& path) { return DialogServices::current().openPicture(owner, path); }

}  // namespace DialogTools
