// Dialog and window utilities shared by the settings dialog and the application shell.
#pragma once

#include <windows.h>

namespace DialogTools {

// The shell's desktop windows; the list view is the parent of the program's main window.
struct DesktopHandles {
    HWND desktop = nullptr;
    HWND progman = nullptr;
    HWND defView = nullptr;
    HWND listView = nullptr;
};

// Finds the desktop list view: the first "SysListView32" child of the first "SHELLDLL_DefView"
// child of the top-level "Progman" window. A step that finds no window of its class takes the
// first child of the previous window instead (shells that name their windows differently).
void findDesktopListView();

// The handles of the last findDesktopListView; null where a step found nothing.
const DesktopHandles& getDesktopHandles();

}  // namespace DialogTools
