// Shell_NotifyIconA with the Windows 2000/XP record (504 bytes), whatever size the headers'
// NOTIFYICONDATAA has in this build.
#include "app/win32/TrayIcon.h"

#include "app/win32/TrayMenu.h"

#include <shellapi.h>

#include <cstring>

// fill copies as many bytes as the header's fields hold, so the record's buffers must have just
// these sizes, or the copy would read past them or cut the text.
static_assert(sizeof(((NOTIFYICONDATAA*)nullptr)->szTip) == TrayRecord::tipSize, "tip field");
static_assert(sizeof(((NOTIFYICONDATAA*)nullptr)->szInfo) == TrayRecord::infoSize, "balloon text field");
static_assert(sizeof(((NOTIFYICONDATAA*)nullptr)->szInfoTitle) == TrayRecord::infoTitleSize, "balloon title field");

void TrayIcon::fill(NOTIFYICONDATAA* data, UINT flags) const {
    std::memset(data, 0, sizeof *data);
    data->cbSize = NOTIFYICONDATAA_V3_SIZE;
    data->hWnd = owner;
    data->uID = record.id;
    data->uFlags = flags;
    data->uCallbackMessage = TrayRecord::callbackMessage;
    data->hIcon = iconHandle;
    std::memcpy(data->szTip, record.tip, sizeof data->szTip);
    std::memcpy(data->szInfo, record.info, sizeof data->szInfo);
    std::memcpy(data->szInfoTitle, record.infoTitle, sizeof data->szInfoTitle);
    data->uTimeout = record.timeoutMs;
    data->dwInfoFlags = record.infoFlags;
}

bool TrayIcon::add(HWND window, HICON icon, const char* tip) {
    owner = window;
    iconHandle = icon;
    record.id = TrayRecord::nextId();
    record.setTip(tip);
    record.setBalloon("", "", 0, 0);
    NOTIFYICONDATAA data;
    fill(&data, NIF_MESSAGE | NIF_ICON | NIF_TIP);
    // The attempts share one filled record, and the waits between them sleep on the calling
    // thread, so add returns only once the outcome is known.
    added = TrayRecord::addWithRetries([&] { return Shell_NotifyIconA(NIM_ADD, &data) != FALSE; },
                                       [](int ms) { Sleep((DWORD)ms); });
    return added;
}

void TrayIcon::showBalloon(const char* title, const char* text, uint32_t timeoutMs, uint32_t infoFlags) {
    if (!added) return;
    record.setBalloon(title, text, timeoutMs, infoFlags);
    NOTIFYICONDATAA data;
    // With NIF_INFO alone the shell takes just the balloon fields; the icon, tip and callback
    // message set by add stay as they are.
    fill(&data, NIF_INFO);
    Shell_NotifyIconA(NIM_MODIFY, &data);
}

void TrayIcon::remove() {
    if (!added) return;
    NOTIFYICONDATAA data;
    // The shell finds the icon by its window and id, so no flags are needed to delete it. Clearing
    // added afterwards makes a second remove do nothing.
    fill(&data, 0);
    Shell_NotifyIconA(NIM_DELETE, &data);
    added = false;
}

TrayRecord::Event TrayIcon::onMessage(WPARAM, LPARAM lParam, TrayMenu& menu) {
    const TrayRecord::Event event = TrayRecord::eventOf((uint32_t)lParam);
    // The menu is tracked inside this call, so the caller gets the event only after the menu has
    // closed.
    if (event == TrayRecord::Event::Menu) menu.show(owner);
    return event;
}
