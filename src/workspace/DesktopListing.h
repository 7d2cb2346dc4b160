// The one place the desktop reads its folders: the user's and the common desktop folder, listed
// through the shell and merged into one name space (a name listed in both gets one entry), in
// the order common folders, user folders, common files, user files. Every path is put into the
// shell's backslash form here, so records, clipboard contents, menus and notifications all
// compare the same strings. "desktop.ini" and the program's own shortcut get no entry.
#pragma once

#include "base/String.h"
#include "workspace/Shell.h"
#include "workspace/Workspace.h"

#include <string>
#include <unordered_map>
#include <vector>

class Workspace::DesktopListing {
public:
    struct Entry {
        String name;
        String path;
        int type;  // DesktopItem::folder or DesktopItem::file
    };

    // Lists both folders anew; returns isComplete().
    bool read(Shell& shell);

    const std::vector<Entry>& getEntries() const { return entries; }
    const String& getUserFolder() const { return userFolder; }
    const String& getCommonFolder() const { return commonFolder; }
    // Both folders were read (an empty folder is read too). A folder that could not be read
    // keeps the icons and the stored layout of what it may still hold.
    bool isComplete() const { return complete; }
    // The entry of this name (case-insensitive, as file names are); null when none is listed.
    const Entry* find(const String& name) const;

    // Names that never get an icon.
    static bool isExcluded(const String& name);

private:
    void add(const String& folder, const std::vector<Shell::Entry>& list, bool folders);

    std::vector<Entry> entries;
    // Shell::pathKey of every entry's name to its place in entries: lookups without a walk.
    std::unordered_map<std::string, size_t> names;
    String userFolder;
    String commonFolder;
    bool complete = false;
    // What the last read found of each folder, traced when it changes.
    int seen = -1;
};
