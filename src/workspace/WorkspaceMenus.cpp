// The icons' menus: the shell's menu of the selected files and folders (or of a special item)
// with the program's own items, and with Shift the extra menu of size and orientation.
#include "workspace/Workspace.h"

#include "workspace/Icon.h"
#include "workspace/IconSet.h"
#include "workspace/IconMover.h"
#include "workspace/MenuCommands.h"
#include "workspace/Selection.h"
#include "workspace/Shell.h"
#include "workspace/DesktopSymbols.h"
#include "workspace/Wastebasket.h"
#include "workspace/WindowSystem.h"
#include "workspace/WorkspaceLinks.h"

#include <algorithm>

namespace {
using MenuItem = Workspace::WindowSystem::MenuItem;

MenuItem separator() { return MenuItem(); }
}  // namespace

void Workspace::showExtraMenu() {
    const std::vector<MenuItem> items{MenuItem::forCommand(MenuCommands::StandardSize),
                                      MenuItem::forCommand(MenuCommands::RotateToStandard)};
    WindowSystem::current().trackMenu({}, items, {}, nullptr);
}

void Workspace::showIconMenu(Icon* icon) {
    if (input.isShift()) {
        showExtraMenu();
        return;
    }
    // The files and folders the menu acts on: the selection and the icon itself, which a Ctrl
    // held at the press leaves unselected.
    std::vector<String> paths;
    for (DesktopItem* item : getCommandIcons())
        if (!item->isSpecial()) paths.push_back(item->getPath());
    std::vector<String> shellItems;
    std::vector<MenuItem> items;
    const int type = icon->getType();
    // The paths go with the menu only when it is their own: a special item's Cut or Copy is the
    // shell's, and must not put the selected files on the clipboard.
    std::vector<String> menuPaths;
    if (type == DesktopItem::folder || type == DesktopItem::file) {
        shellItems = paths;
        menuPaths = paths;
        if (!shellItems.empty()) items.push_back(separator());
        if (paths.size() == 1) items.push_back(MenuItem::forCommand(MenuCommands::Rename));
    } else if (const DesktopSymbols::Item* special = DesktopSymbols::ofType(type)) {
        shellItems.push_back(Shell::getSpecialItemPath(special->shellItem));
        items.push_back(separator());
    }
    items.push_back(MenuItem::forCommand(MenuCommands::ShowFilename, icon->getShowFilename() != 0));
    WindowSystem::current().trackMenu(shellItems, items, menuPaths, nullptr);
    // The icon may be gone now (the shell's Delete or Rename); only the workspace is used below.
    refresh(1);
    updatePickRay();
    update();
}

std::vector<Workspace::DesktopItem*> Workspace::getCommandIcons() const {
    std::vector<DesktopItem*> icons = selection->getIcons();
    DesktopItem* target = selection->getTargetIcon();
    if (target && std::find(icons.begin(), icons.end(), target) == icons.end()) icons.push_back(target);
    return icons;
}

void Workspace::rotateSelectionToStandard() {
    for (DesktopItem* item : getCommandIcons()) mover->rotateToStandard(item, *links);
}

void Workspace::setSelectionStandardSize() {
    for (DesktopItem* item : getCommandIcons()) item->setSize(IconRecord::kDefaultSize);
}

void Workspace::toggleSelectionShowFilename() {
    DesktopItem* target = selection->getTargetIcon();
    if (!target) return;
    const int32_t shown = target->getShowFilename() ? 0 : 1;
    for (DesktopItem* item : getCommandIcons()) item->setShowFilename(shown);
    WindowSystem::current().invalidate();
}

void Workspace::setWastebasketStyle(int32_t style) { wastebasket->setStyle(style, registryKey); }

void Workspace::updateSpecialIcons() {
    const IconSet::Symbols symbols = IconSet::Symbols::fromSettings();
    iconSet->removeDisabledSpecialIcons(symbols);
    iconSet->addSpecialIcons(symbols);
}
