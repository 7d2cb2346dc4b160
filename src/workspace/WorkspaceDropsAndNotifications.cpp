// What other programs do to the desktop: the shell's reports of changed desktop items, and files
// dropped onto the view, which move into the desktop folder.
#include "workspace/Workspace.h"

#include "workspace/IconSet.h"
#include "workspace/Shell.h"

#include "base/Log.h"

void Workspace::onShellNotify(int32_t event, const String& path1, const String& path2) {
    Shell::Notification notification;
    notification.event = event;
    notification.path1 = path1;
    notification.path2 = path2;
    iconSet->onShellNotify(notification);
}

void Workspace::onDropFiles(const std::vector<String>& paths) {
    if (paths.empty()) return;
    const String desktop = Shell::current().getSpecialFolderPath(Shell::kDesktop);
    if (desktop.isEmpty()) {
        Log::info("No desktop folder: %u dropped files stay where they are", unsigned(paths.size()));
        return;
    }
    if (!iconSet->moveFiles(paths, desktop))
        Log::info("%u dropped files not all moved into %s", unsigned(paths.size()), desktop.c_str());
    // The moved files' icons come with the folder watch's next change or with this rescan.
    requestRescan();
    refresh(1);
}
