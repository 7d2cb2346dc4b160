// Reading and merging the two desktop folders.
#include "workspace/DesktopListing.h"

#include "base/Log.h"
#include "workspace/DesktopItem.h"

bool Workspace::DesktopListing::isExcluded(const String& name) {
    return Shell::samePath(name, "desktop.ini") || Shell::samePath(name, "Veldana.lnk");
}

const Workspace::DesktopListing::Entry* Workspace::DesktopListing::find(const String& name) const {
    const auto found = names.find(Shell::pathKey(name));
    return found == names.end() ? nullptr : &entries[found->second];
}

void Workspace::DesktopListing::add(const String& folder, const std::vector<Shell::Entry>& list,
                                    bool folders) {
    String prefix = folder;
    const int n = prefix.getLength();
    if (n == 0 || prefix.c_str()[n - 1] != '\\') prefix = prefix + "\\";
    for (const Shell::Entry& item : list) {
        // A name listed already (as file names compare) keeps its first entry.
        if (item.isFolder != folders || item.name.isEmpty() || isExcluded(item.name) ||
            !names.emplace(Shell::pathKey(item.name), entries.size()).second)
            continue;
        entries.push_back({item.name, prefix + item.name,
                           folders ? DesktopItem::folder : DesktopItem::file});
    }
}

bool Workspace::DesktopListing::read(Shell& shell) {
    entries.clear();
    names.clear();
    userFolder = Shell::normalisePath(shell.getSpecialFolderPath(Shell::kDesktopDirectory));
    commonFolder = Shell::normalisePath(shell.getSpecialFolderPath(Shell::kCommonDesktopDirectory));
    std::vector<Shell::Entry> user, common;
    const bool userRead = !userFolder.isEmpty() && shell.listFolder(userFolder, user);
    const bool commonRead = !commonFolder.isEmpty() && shell.listFolder(commonFolder, common);
    add(commonFolder, common, true);
    add(userFolder, user, true);
    add(commonFolder, common, false);
    add(userFolder, user, false);
    complete = userRead && commonRead;
    // Rescans retry an incomplete listing often; the trace tells only the changes.
    const int now = (userRead ? 1 : 0) | (commonRead ? 2 : 0);
    if (now != seen && (!complete || seen >= 0))
        Log::info("DesktopListing: user desktop %s, common desktop %s (%i entries)",
                  userRead ? "read" : "unreadable", commonRead ? "read" : "unreadable",
                  int(entries.size()));
    seen = now;
    return complete;
}
