// Files on the Windows clipboard in the shell's formats, so Explorer can paste what the program
// cut or copied, and the program can tell which files are on it. The clipboard is opened with an
// owner window (the main window once set, else a hidden window of its own), because a clipboard
// emptied without an owner refuses new data.
#pragma once

#include "base/String.h"
#include "workspace/Shell.h"
#include "workspace/Workspace.h"

#include <vector>

#include <windows.h>

class Workspace::Clipboard {
public:
    // The window that owns what the program puts on the clipboard; null for the hidden one.
    static void setOwner(HWND window);

    // Puts the drop list, the id list array and the preferred drop effect (1 copy, 2 move);
    // false, with the clipboard left as it was, when nothing could be put.
    static bool putFiles(const std::vector<String>& paths, int effect);
    // The preferred drop effect (with its link bit), -1 when the clipboard holds none.
    static int getDropEffect();
    // The files of the clipboard's drop list; clipboardBusy when the clipboard cannot be opened.
    static Shell::ClipboardRead getFiles(std::vector<String>& paths);
    // True when the clipboard's drop list holds path (as the file system compares names).
    static bool containsFile(const String& path);
};
