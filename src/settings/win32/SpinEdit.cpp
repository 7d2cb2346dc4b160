// The spin edit: an edit control whose number is stepped by a vertical scroll bar drawn inside
// the edit's right edge. The edit is subclassed; its previous procedure is kept in a property of
// the edit itself, so the edit's last messages still reach it when the bar is gone first.
#include "settings/win32/DialogTools.h"

#include <cstdio>

namespace DialogTools {
namespace {

const char* const kPreviousProc = "Veldana.SpinEdit.PreviousProc";

HWND barOf(HWND edit) { return reinterpret_cast<HWND>(GetWindowLongPtrA(edit, GWLP_USERDATA)); }

void setNumber(HWND edit, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%i", value);
    SetWindowTextA(edit, text);
}

}  // namespace

void initSpinEdit(HWND dialog, int editId, int scrollBarId, int low, int high, int position) {
    HWND edit = GetDlgItem(dialog, editId);
    HWND bar = GetDlgItem(dialog, scrollBarId);
    if (!edit || !bar) return;
    SetWindowLongPtrA(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(bar));
    if (!GetPropA(edit, kPreviousProc)) {
        const LONG_PTR previous = SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(spinEditProc));
        SetPropA(edit, kPreviousProc, reinterpret_cast<HANDLE>(previous));
    }
    SetWindowPos(edit, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    SetScrollRange(bar, SB_CTL, low, high, TRUE);
    SetScrollPos(bar, SB_CTL, position, TRUE);
    setNumber(edit, GetScrollPos(bar, SB_CTL));
}

void stepSpinEdit(HWND scrollBar, HWND dialog, int scrollCode, int editId, int step) {
    HWND edit = GetDlgItem(dialog, editId);
    if (!scrollBar || !edit) return;
    int value = readInt(dialog, editId);
    // The bar's up arrow raises the number.
    if (scrollCode == SB_LINEUP) value += step;
    else if (scrollCode == SB_LINEDOWN) value -= step;
    else return;
    SetScrollPos(scrollBar, SB_CTL, value, TRUE);
    const int position = GetScrollPos(scrollBar, SB_CTL);
    // Only a step that the range stopped is worth a sound.
    if (position != value) MessageBeep(0);
    setNumber(edit, position);
}

LRESULT CALLBACK spinEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    auto previous = reinterpret_cast<WNDPROC>(GetPropA(edit, kPreviousProc));
    if (!previous) return DefWindowProcA(edit, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropA(edit, kPreviousProc);
        return CallWindowProcA(previous, edit, message, wParam, lParam);
    }
    const LRESULT result = CallWindowProcA(previous, edit, message, wParam, lParam);
    HWND bar = barOf(edit);
    if (!bar || !IsWindow(bar)) return result;
    if (message == WM_NCCALCSIZE && wParam) {
        RECT& client = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0];
        RECT barRect;
        GetWindowRect(bar, &barRect);
        const int width = barRect.right - barRect.left;
        // The new client rectangle is in the parent's coordinates, which MoveWindow takes too.
        MoveWindow(bar, client.right - width + 1, client.top - 1, width, client.bottom - client.top + 1, TRUE);
        client.right = client.right - width + 2;
        return result;
    }
    if (message == WM_NCHITTEST && result == HTNOWHERE) {
        RECT barRect;
        GetWindowRect(bar, &barRect);
        const POINT point = {short(LOWORD(lParam)), short(HIWORD(lParam))};
        if (PtInRect(&barRect, point)) return HTTRANSPARENT;
    }
    return result;
}

}  // namespace DialogTools
