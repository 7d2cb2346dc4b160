// The page's controls as the control tables see them, and page texts from the language.
// language-key-accessor: setPageTexts
#include "settings/win32/PageWindow.h"

#include "base/Language.h"
#include "settings/win32/DialogTools.h"

using SettingsPages::ControlKind;

// Translates between the control tables and real dialog controls: get and set pick the Win32
// access by the row's kind, and values travel as int32_t. Colours sit in the user data of their
// buttons. A kind outside the switch reads as 0.
int32_t PageWindow::get(ControlKind kind, int id) const {
    switch (kind) {
    case ControlKind::Check:
    case ControlKind::Radio: return DialogTools::isChecked(page, id) ? 1 : 0;
    case ControlKind::Trackbar: return DialogTools::getTrackbarPos(page, id);
    case ControlKind::SpinEdit: return DialogTools::readInt(page, id);
    case ControlKind::Colour: return int32_t(GetWindowLongPtrA(GetDlgItem(page, id), GWLP_USERDATA));
    }
    return 0;
}

void PageWindow::set(ControlKind kind, int id, int32_t value, const SettingsPages::ControlLink& row) {
    switch (kind) {
    case ControlKind::Check:
    case ControlKind::Radio: DialogTools::setCheck(page, id, value); break;
    case ControlKind::Trackbar: DialogTools::initTrackbar(page, id, row.low, row.high, row.page, value); break;
    case ControlKind::SpinEdit: break;  // the page builds its spin edit with its scroll bar
    case ControlKind::Colour: {
        HWND button = GetDlgItem(page, id);
        // Going through uint32_t stops sign extension in a 64-bit build: 0xFF102030 is stored as
        // 0x00000000FF102030, not as 0xFFFFFFFFFF102030.
        SetWindowLongPtrA(button, GWLP_USERDATA, LONG_PTR(uint32_t(value)));
        InvalidateRect(button, nullptr, TRUE);
        break;
    }
    }
}

// Looks each key up afresh, so calling it again after a language switch is enough to retitle the
// page.
void setTextsOfPage(const PageText* texts, int count, HWND page) {
    for (int i = 0; i < count; ++i) {
        const char* key = texts[i].key;
        SetDlgItemTextA(page, texts[i].id, Language::get().getText(key).c_str());
    }
}
