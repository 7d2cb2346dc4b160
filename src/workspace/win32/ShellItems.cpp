// Item id lists of paths.
#include "workspace/win32/ShellItems.h"

#include "base/Log.h"
#include "base/win32/WideText.h"
#include "workspace/ItemIdList.h"
#include "workspace/Shell.h"

LPITEMIDLIST Workspace::ShellItems::parse(const String& path) {
    // The shell's parser takes backslashes only.
    std::wstring wide;
    if (!WideText::toWide(Shell::normalisePath(path), wide) || wide.empty()) {
        Log::info("ShellItems: path \"%s\" cannot be converted", path.c_str());
        return nullptr;
    }
    IShellFolder* desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return nullptr;
    LPITEMIDLIST list = nullptr;
    const HRESULT result =
        desktop->ParseDisplayName(nullptr, nullptr, &wide[0], nullptr, &list, nullptr);
    desktop->Release();
    if (FAILED(result) || !list) {
        Log::info("ShellItems: the shell cannot parse \"%s\" (0x%08lx)", path.c_str(),
                  static_cast<unsigned long>(result));
        if (list) CoTaskMemFree(list);
        return nullptr;
    }
    return list;
}

Workspace::ShellItems::~ShellItems() {
    if (folder) folder->Release();
    for (LPITEMIDLIST list : absolute) CoTaskMemFree(list);
}

bool Workspace::ShellItems::load(const std::vector<String>& paths) {
    if (!ItemIdList::shareParent(paths)) {
        Log::info("ShellItems: %i paths that are not items of one folder", int(paths.size()));
        return false;
    }
    for (const String& path : paths) {
        LPITEMIDLIST list = parse(path);
        // A skipped path leaves no gap, so an index into children need not be the index of its
        // path.
        if (!list) continue;
        IShellFolder* parent = nullptr;
        LPCITEMIDLIST child = nullptr;
        if (FAILED(SHBindToParent(list, IID_IShellFolder, reinterpret_cast<void**>(&parent),
                                  &child)) ||
            !parent || !child) {
            Log::info("ShellItems: no parent folder for \"%s\"", path.c_str());
            if (parent) parent->Release();
            CoTaskMemFree(list);
            continue;
        }
        // The first item that binds gives the folder; the others are items of the same one.
        if (!folder)
            folder = parent;
        else
            parent->Release();
        absolute.push_back(list);
        children.push_back(child);  // points into its absolute list, which lives as long
    }
    if (children.empty()) {
        Log::info("ShellItems: none of %i paths is known to the shell", int(paths.size()));
        return false;
    }
    return true;
}
