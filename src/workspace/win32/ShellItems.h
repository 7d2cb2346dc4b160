// The shell's item id lists of paths: the conversion of the UTF-8 path to UTF-16 and the parse
// through the desktop folder, and the items of one parent folder that context menus are built
// from. A path that fails to parse (deleted meanwhile, or not a shell name) is left out with a
// trace line, never handed on as a null item.
#pragma once

#include "base/String.h"
#include "workspace/Workspace.h"

#include <string>
#include <vector>

#include <windows.h>
#include <shlobj.h>

class Workspace::ShellItems {
public:
    // The absolute item id list of a path or "::{...}" name, null when the shell cannot parse
    // it. Freed with CoTaskMemFree.
    static LPITEMIDLIST parse(const String& path);

    ShellItems() = default;
    ~ShellItems();
    ShellItems(const ShellItems&) = delete;
    ShellItems& operator=(const ShellItems&) = delete;

    // Parses the paths, which must be items of one folder, and binds that folder. False (with a
    // trace line) when the paths span folders or none of them parses.
    bool load(const std::vector<String>& paths);
    IShellFolder* getFolder() const { return folder; }
    // The parsed items relative to the folder, in path order.
    const std::vector<LPCITEMIDLIST>& getChildren() const { return children; }

private:
    IShellFolder* folder = nullptr;
    std::vector<LPITEMIDLIST> absolute;
    std::vector<LPCITEMIDLIST> children;
};
