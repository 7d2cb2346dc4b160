// What the clipboard holds of files, read once from the shell and then asked per icon, so a
// refresh of all icons opens the clipboard once rather than once for every icon.
#pragma once

#include "base/String.h"
#include "workspace/Workspace.h"

#include <vector>

class Workspace::ClipboardSnapshot {
public:
    // Reads the file list and the preferred drop effect from the shell in use.
    void refresh();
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
};
