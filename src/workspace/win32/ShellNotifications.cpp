// Registration and reading of the shell's change notifications.
#include "workspace/win32/ShellNotifications.h"

#include "base/Log.h"
#include "base/win32/WideText.h"
#include "workspace/win32/ShellItems.h"

#include <shlobj.h>

namespace {

ULONG& registration() {
    static ULONG id = 0;
    return id;
}

String pathOf(LPCITEMIDLIST list) {
    wchar_t path[MAX_PATH] = L"";
    if (!list || !SHGetPathFromIDListW(list, path)) return String();
    return WideText::fromWide(path);
}

}  // namespace

bool Workspace::ShellNotifications::registerFolders(HWND window, const std::vector<String>& folders) {
    deregister();
    std::vector<LPITEMIDLIST> lists;
    std::vector<SHChangeNotifyEntry> entries;
    for (const String& folder : folders) {
        if (folder.isEmpty()) continue;
        LPITEMIDLIST list = ShellItems::parse(folder);
        if (!list) {
            Log::info("Shell notifications: folder %s has no item id list", folder.c_str());
            continue;
        }
        lists.push_back(list);
        SHChangeNotifyEntry entry = {};
        entry.pidl = list;
        entry.fRecursive = FALSE;
        entries.push_back(entry);
    }
    if (!entries.empty())
        registration() = SHChangeNotifyRegister(window, SHCNRF_InterruptLevel | SHCNRF_ShellLevel, SHCNE_ALLEVENTS,
                                                kMessage, int(entries.size()), entries.data());
    for (LPITEMIDLIST list : lists) CoTaskMemFree(list);
    if (!registration()) {
        Log::info("Shell notifications: not registered for %i folders", int(entries.size()));
        return false;
    }
    Log::info("Shell notifications: registered for %i folders (%lu)", int(entries.size()),
              (unsigned long)registration());
    return true;
}

void Workspace::ShellNotifications::deregister() {
    if (registration()) SHChangeNotifyDeregister(registration());
    registration() = 0;
}

bool Workspace::ShellNotifications::read(WPARAM wParam, LPARAM lParam, Shell::Notification& notification) {
    const auto* lists = reinterpret_cast<const LPCITEMIDLIST*>(wParam);
    if (!lists) return false;
    // Events from the file system's interrupt level carry a flag of their own.
    notification.event = int32_t(LONG(lParam) & ~LONG(SHCNE_INTERRUPT));
    notification.path1 = pathOf(lists[0]);
    notification.path2 = pathOf(lists[1]);
    return true;
}
