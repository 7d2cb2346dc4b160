// Reading and merging the two desktop folders.
#include "workspace/DesktopListing.h"

#include "base/Log.h"
#include "workspace/DesktopItem.h"

bool Workspace::DesktopListing::isExcluded(const String& name) {
    return Shell::samePath(name, "desktop.ini") || Shell::samePath(name, "Veldana.lnk");
}

bool Workspace::DesktopListing::contains(const String& name) const {
    // The lookup has to build its key with pathKey just as add does, or names already listed would
    // not be found.
    return names.count(Shell::pathKey(name)) != 0;
}

void Workspace::DesktopListing::add(const String& folder, const std::vector<Shell::Entry>& list,
                                    bool folders) {
    String prefix = folder;
    const int n = prefix.getLength();
    // The length test comes first because an empty folder has no last character to look at. A
    // folder that already ends in a backslash, such as a drive root, does not get a second one.
    if (n == 0 || prefix.c_str()[n - 1] != '\\') prefix = prefix + "\\";
    for (const Shell::Entry& item : list) {
        // The first entry with a name wins, and later ones with the same key are dropped.
        if (item.isFolder != folders || item.name.isEmpty() || isExcluded(item.name) ||
            contains(item.name))
            continue;
        entries.push_back({item.name, prefix + item.name,
                           folders ? DesktopItem::folder : DesktopItem::file});
        names.insert(Shell::pathKey(item.name));
    }
}

bool Workspace::DesktopListing::read(Shell& shell) {
    entries.clear();
    names.clear();
    userFolder = Shell::normalisePath(shell.getSpecialFolderPath(Shell::kDesktopDirectory));
    commonFolder = Shell::normalisePath(shell.getSpecialFolderPath(Shell::kCommonDesktopDirectory));
    std::vector<Shell::Entry> user, common;
    // A folder whose path came back empty is not listed and counts as unread.
    const bool userRead = !userFolder.isEmpty() && shell.listFolder(userFolder, user);
    const bool commonRead = !commonFolder.isEmpty() && shell.listFolder(commonFolder, common);
    // The order of these calls fixes both the order of the entries and who wins a shared name:
    // folders before files, and the common desktop before the user's. A file present on both keeps
    // its common path.
    add(commonFolder, common, true);
    add(userFolder, user, true);
    add(commonFolder, common, false);
    add(userFolder, user, false);
    // Two readable but empty folders also count as incomplete. On false, the entries that were
    // found stay in place.
    complete = userRead && commonRead && !entries.empty();
    if (!complete)
        Log::info("DesktopListing: desktop seen only in part (user %s, common %s, %i entries)",
                  userRead ? "read" : "unreadable", commonRead ? "read" : "unreadable",
                  int(entries.size()));
    return complete;
}
