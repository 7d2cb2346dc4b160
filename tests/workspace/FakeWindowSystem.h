// The window system around the desktop for its tests: a clock and a pointer the test sets, Ctrl
// and Shift as the test holds them, and a record of what the desktop asked of the windows (the
// menus it tracked, the shell's desktop menu, commands, redraws). A tracked menu is modal: onMenu
// runs while it is open, as the user's choice would.
#pragma once

#include "workspace/WindowSystem.h"

#include <functional>
#include <string>
#include <vector>

class FakeWindowSystem : public Workspace::WindowSystem {
public:
    struct Menu {
        std::vector<std::string> shellItems;
        std::vector<MenuItem> items;
        std::vector<std::string> paths;
        Workspace::ShellMenuCommand::VerbFilter filter = nullptr;

        // The program's entry with this command, also in a submenu; null when the menu has none.
        const MenuItem* find(uint32_t command) const { return find(items, command); }
        static const MenuItem* find(const std::vector<MenuItem>& list, uint32_t command) {
            for (const MenuItem& item : list) {
                if (item.command == command && item.submenu.empty()) return &item;
                if (const MenuItem* inner = find(item.submenu, command)) return inner;
            }
            return nullptr;
        }
    };

    uint32_t clock = 1000;
    PointerReading pointer;
    KeyState keys;

    std::vector<Menu> menus;
    std::vector<Point> desktopMenus;
    std::vector<uint32_t> commands;
    int invalidations = 0;
    bool cursorShown = true;

    // While a menu is open.
    std::function<void(const Menu&)> onMenu;

    FakeWindowSystem() {
        pointer.overWindow = pointer.overWindowOrChild = true;
        use(this);
    }
    ~FakeWindowSystem() override { use(nullptr); }

    // Client and screen pixels alike: the main window covers the screen from its origin.
    void moveTo(int x, int y) {
        pointer.clientX = pointer.screenX = x;
        pointer.clientY = pointer.screenY = y;
    }
    void hold(bool ctrl, bool shift) {
        keys.controlDown = ctrl ? 1 : 0;
        keys.shiftDown = shift ? 1 : 0;
    }

    uint32_t now() override { return clock; }
    PointerReading readPointer() override { return pointer; }
    void showCursor(bool show) override { cursorShown = show; }
    KeyState readKeys() override { return keys; }
    void invalidate() override { ++invalidations; }
    void showDesktopMenu(const Point& screen) override { desktopMenus.push_back(screen); }
    void trackMenu(const std::vector<String>& shellItems, const std::vector<MenuItem>& items,
                   const std::vector<String>& paths, Workspace::ShellMenuCommand::VerbFilter filter) override {
        Menu menu;
        menu.filter = filter;
        for (const String& item : shellItems) menu.shellItems.push_back(item.c_str());
        menu.items = items;
        for (const String& path : paths) menu.paths.push_back(path.c_str());
        menus.push_back(menu);
        if (onMenu) onMenu(menus.back());
    }
    void postCommand(uint32_t command) override { commands.push_back(command); }
};
