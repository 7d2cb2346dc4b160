// The shell's item id lists as bytes: a chain of items, each starting with its 16-bit
// little-endian byte count (the count included), ended by a zero count. Also the rule for which
// paths the shell can take as items of one parent folder.
#pragma once

#include "base/String.h"
#include "workspace/Workspace.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Workspace::ItemIdList {
public:
    // The bytes of the list before its terminator; -1 for a null list, an item count below 2,
    // or a list that does not end within limit bytes.
    static int size(const uint8_t* list, int limit = 65536);
    // The list's bytes without the terminator; empty when size() refuses the list.
    static std::vector<uint8_t> bytes(const uint8_t* list);

    // The folder whose item a path is: the text before the last separator, "" for a special
    // item ("::{...}", an item of the desktop itself) and for a bare name.
    static String parentFolder(const String& path);
    // True when every path is an item of the same folder, so one folder's context menu can
    // hold them all; false for an empty list. Paths of the user's and the common desktop
    // folder never share one, so a name that exists in both cannot be taken for the other.
    static bool shareParent(const std::vector<String>& paths);
};
