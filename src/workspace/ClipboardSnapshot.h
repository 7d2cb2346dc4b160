// What the clipboard holds of files, read from the shell and then asked per icon, so a refresh
// of all icons opens the clipboard once rather than once for every icon. The shell's change
// counter tells when the clipboard changed; until then a refresh asks nothing more of it.
#pragma once

#include "base/String.h"
#include "workspace/Workspace.h"

#include <cstdint>
#include <vector>

class Workspace::ClipboardSnapshot {
public:
    // Reads the file list and the preferred drop effect from the shell in use when the
    // clipboard changed since the last read, or when the shell keeps no change counter; true
    // when it read them. A clipboard that another program holds open keeps the last files, and
    // the next refresh tries again.
    bool refresh();
    // True when the clipboard holds this path; either separator and letter case match, as the
    // file system names the same file.
    bool contains(const String& path) const;
    // True when the path is on the clipboard to be moved (cut), not copied.
    bool isCut(const String& path) const;
    // The preferred drop effect, -1 when none was given.
    int getDropEffect() const { return effect; }

private:
    std::vector<String> files;
    int effect = -1;
    // The shell's change counter at the last complete read; valid only while read is true.
    uint32_t sequence = 0;
    bool read = false;
};
