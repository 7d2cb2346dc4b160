// The desktop's keys: Return opens, Delete deletes to the Recycle Bin, F2 renames, F5 reads the
// folders again, Ctrl+X, Ctrl+C and Ctrl+V cut, copy and paste files through the clipboard.
#include "workspace/Workspace.h"

#include "workspace/DesktopItem.h"
#include "workspace/IconSet.h"
#include "workspace/MenuCommands.h"
#include "workspace/Selection.h"
#include "workspace/Shell.h"
#include "workspace/WindowSystem.h"

namespace {
constexpr uint32_t kReturn = 0x0D;
constexpr uint32_t kDelete = 0x2E;
constexpr uint32_t kF2 = 0x71;
constexpr uint32_t kF5 = 0x74;
}  // namespace

bool Workspace::onKeyDown(uint32_t key) {
    // Return and Delete act whether Ctrl is held or not; the letters only with it.
    switch (key) {
        case kReturn: onDoubleClick(); return true;
        case kDelete:
            if (selection->getIcons().empty()) return true;
            if (deleteSelected() == 2) refresh(1);
            return true;
        default: break;
    }
    if (WindowSystem::current().readKeys().controlDown != 0) {
        switch (key) {
            case 'X': copySelection(Shell::kEffectMove); return true;
            case 'C': copySelection(Shell::kEffectCopy); return true;
            case 'V': paste(); return true;
            default: return false;
        }
    }
    switch (key) {
        case kF2: askToRenameSelection(); return true;
        case kF5:
            requestRescan();
            refresh(1);
            return true;
        default: return false;
    }
}

void Workspace::copySelection(int effect) {
    std::vector<String> paths;
    selection->getSelectedPaths(paths);
    if (paths.empty()) return;
    for (String& path : paths) path = Shell::normalisePath(path);
    Shell::current().putFiles(paths, effect);
    // The cut icons turn half transparent at once.
    refresh(1);
}

void Workspace::paste() {
    Shell& shell = Shell::current();
    const String folder = shell.getSpecialFolderPath(Shell::kDesktopDirectory);
    if (folder.isEmpty()) return;
    ShellMenu* menu = shell.createFolderMenu(folder);
    if (!menu) return;
    menu->invokeVerb("paste");
    delete menu;
    requestRescan();
    refresh(1);
}

void Workspace::askToRenameSelection() {
    // The rename dialog of the window's rename command acts on the target icon: one file or folder.
    const std::vector<DesktopItem*>& selected = selection->getIcons();
    if (selected.size() != 1 || selected.front()->isSpecial()) return;
    selection->setTargetIcon(selected.front());
    WindowSystem::current().postCommand(MenuCommands::Rename);
}
