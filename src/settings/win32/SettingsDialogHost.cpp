// The dialog's view of the desktop.
#include "settings/win32/SettingsDialogHost.h"

namespace {
// Gives callers a host at any time: use stores a pointer without taking ownership, and current
// falls back to a static default object while that pointer is null. The base class also fetches
// special item names from the shell.
SettingsDialogHost*& installed() {
    static SettingsDialogHost* host = nullptr;
    return host;
}
}  // namespace

SettingsDialogHost& SettingsDialogHost::current() {
    static SettingsDialogHost none;
    return installed() ? *installed() : none;
}

void SettingsDialogHost::use(SettingsDialogHost* host) { installed() = host; }

void SettingsDialogHost::invalidateView() {
    HWND window = mainWindow();
    if (window) InvalidateRect(window, nullptr, TRUE);
}
