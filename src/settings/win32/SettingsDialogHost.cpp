// The dialog's view of the desktop; the special items' names come from the shell.
#include "settings/win32/SettingsDialogHost.h"

#include <shellapi.h>
#include <shlobj.h>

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

// Starts with the fixed English name and replaces it only when the shell returns a non-empty one.
// An item outside 0 to 3 gives an empty string.
String SettingsDialogHost::specialItemName(int item) {
    static const int folders[4] = {CSIDL_DRIVES, CSIDL_INTERNET, CSIDL_NETWORK, CSIDL_PERSONAL};
    static const char* const fallback[4] = {"My Computer", "Internet Explorer", "Network", "My Documents"};
    if (item < 0 || item > 3) return String();
    LPITEMIDLIST list = nullptr;
    String name(fallback[item]);
    if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, folders[item], &list)) && list) {
        SHFILEINFOA info = {};
        if (SHGetFileInfoA(reinterpret_cast<LPCSTR>(list), 0, &info, sizeof info, SHGFI_PIDL | SHGFI_DISPLAYNAME) &&
            info.szDisplayName[0])
            name = String(info.szDisplayName);
        CoTaskMemFree(list);
    }
    return name;
}

void SettingsDialogHost::invalidateView() {
    HWND window = mainWindow();
    if (window) InvalidateRect(window, nullptr, TRUE);
}
