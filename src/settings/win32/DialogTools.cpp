// Dialog and window utilities: the desktop list-view finder.
#include "settings/win32/DialogTools.h"

namespace DialogTools {
namespace {

// Walks from the desktop down to the shell's list view one window at a time, each step searching
// under the handle found before it. The results stay in one static set that getDesktopHandles
// exposes read-only, so findDesktopListView has to run first.
DesktopHandles& desktopHandles() {
    static DesktopHandles handles;
    return handles;
}

HWND childOfClass(HWND parent, const char* className) {
    // A null parent would make FindWindowExA search the top-level windows instead.
    if (!parent) return nullptr;
    HWND child = FindWindowExA(parent, nullptr, className, nullptr);
    return child ? child : GetWindow(parent, GW_CHILD);
}

}  // namespace

void findDesktopListView() {
    DesktopHandles& handles = desktopHandles();
    handles.desktop = GetDesktopWindow();
    if (handles.desktop) handles.progman = FindWindowExA(handles.desktop, nullptr, "Progman", nullptr);
    if (!handles.progman) handles.progman = FindWindowA("Progman", nullptr);
    handles.defView = childOfClass(handles.progman, "SHELLDLL_DefView");
    handles.listView = childOfClass(handles.defView, "SysListView32");
}

const DesktopHandles& getDesktopHandles() { return desktopHandles(); }

}  // namespace DialogTools
