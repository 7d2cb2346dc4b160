// Bounded text copies and the icon counter of the tray record.
#include "app/TrayRecord.h"

#include <atomic>
#include <cstring>

// Text reaches the record's fields through copyText(), which zeroes the rest of the field, so
// nothing of a longer earlier text stays behind the new one. A 200-byte tip keeps its first 127
// bytes.
void TrayRecord::copyText(char* field, int size, const char* text) {
    if (size <= 0) return;
    const size_t length = text ? strnlen(text, (size_t)size - 1) : 0;
    if (length) std::memcpy(field, text, length);
    std::memset(field + length, 0, (size_t)size - length);
}

void TrayRecord::setTip(const char* text) { copyText(tip, tipSize, text); }

void TrayRecord::setBalloon(const char* title, const char* text, uint32_t timeout, uint32_t flags) {
    copyText(infoTitle, infoTitleSize, title);
    copyText(info, infoSize, text);
    timeoutMs = timeout;
    infoFlags = flags;
}

uint32_t TrayRecord::nextId() {
    // fetch_add returns the value before the addition, so callers on different threads get
    // different numbers.
    static std::atomic<uint32_t> counter{0};
    return counter.fetch_add(1);
}

TrayRecord::Event TrayRecord::eventOf(uint32_t lParam) {
    const uint32_t rightButtonDown = 0x0204, contextMenu = 0x007B, balloonUserClick = 0x0400 + 5;
    // Only the low 16 bits decide: 0x00010204 also gives Menu.
    switch (lParam & 0xFFFFu) {
    case rightButtonDown:
    case contextMenu: return Event::Menu;
    case balloonUserClick: return Event::BalloonClick;
    default: return Event::None;
    }
}
