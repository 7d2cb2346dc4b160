// Selection of the window system in use, and the program's menu items.
#include "workspace/WindowSystem.h"

#include "base/Language.h"
#include "workspace/MenuCommands.h"

namespace {
Workspace::WindowSystem*& installed() {
    static Workspace::WindowSystem* system = nullptr;
    return system;
}
}  // namespace

Workspace::WindowSystem& Workspace::WindowSystem::current() { return installed() ? *installed() : platform(); }
void Workspace::WindowSystem::use(WindowSystem* system) { installed() = system; }

Workspace::WindowSystem::MenuItem Workspace::WindowSystem::MenuItem::forCommand(uint32_t id, bool checked) {
    MenuItem item;
    item.command = id;
    item.checked = checked;
    const int index = MenuCommands::indexOf(id);
    if (index >= 0) item.text = Language::get().getText(MenuCommands::kEntries[index].textKey);
    return item;
}
