// Item id list bytes and the parent-folder rule.
#include "workspace/ItemIdList.h"

#include "workspace/Shell.h"

int Workspace::ItemIdList::size(const uint8_t* list, int limit) {
    if (!list) return -1;
    int at = 0;
    for (;;) {
        // Both count bytes must lie within limit before they are read; a count that jumps past
        // limit is caught here on the next pass.
        if (at + 2 > limit) return -1;
        const int count = list[at] | list[at + 1] << 8;
        // The bytes 4, 0, x, y, 0, 0 end here with at = 4.
        if (count == 0) return at;
        if (count < 2) return -1;
        at += count;
    }
}

std::vector<uint8_t> Workspace::ItemIdList::bytes(const uint8_t* list) {
    const int n = size(list);
    // A refused list (-1) and one holding just its terminator (0) both come back empty.
    if (n <= 0) return {};
    return std::vector<uint8_t>(list, list + n);
}

String Workspace::ItemIdList::parentFolder(const String& path) {
    if (path.getLength() >= 2 && path.c_str()[0] == ':' && path.c_str()[1] == ':') return "";
    const String normal = Shell::normalisePath(path);
    const int nameLength = Shell::fileNamePart(normal).getLength();
    // For "C:\Desktop\a.txt" this is 16 - 5 = 11, the last separator still counted.
    int folderLength = normal.getLength() - nameLength;
    if (folderLength == 0) return "";
    // "C:\a.txt" keeps its root separator; "C:\Desktop\a.txt" drops it.
    if (folderLength > 1 && !(folderLength == 3 && normal.c_str()[1] == ':')) --folderLength;
    return String(normal.c_str(), folderLength);
}

bool Workspace::ItemIdList::shareParent(const std::vector<String>& paths) {
    if (paths.empty()) return false;
    // Every later path is compared with this folder; a single path passes without a comparison.
    const String first = parentFolder(paths[0]);
    for (size_t i = 1; i < paths.size(); ++i)
        if (!Shell::samePath(parentFolder(paths[i]), first)) return false;
    return true;
}
