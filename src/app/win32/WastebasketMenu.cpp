// The wastebasket's popup through the program's menus. The shell part is made again from the
// Recycle Bin's path, since the workspace's menus track only their own shell parts.
#include "app/win32/WastebasketMenu.h"

#include "app/win32/Application.h"
#include "base/Language.h"
#include "workspace/Shell.h"
#include "workspace/win32/Menu.h"

#include <cstring>

namespace WastebasketMenu {

namespace {
// The styles' language keys, as the wastebasket names them.
const char* const kStyleKeys[] = {"Metal_Basket", "Recycel_Glass_Nor", "Recycel_Glass_Mod"};

String styleText(const char* key) {
    for (size_t i = 0; i < sizeof kStyleKeys / sizeof kStyleKeys[0]; ++i)
        if (std::strcmp(kStyleKeys[i], key) == 0) return Language::get().getText(kStyleKeys[i]);
    return String(key);
}
}  // namespace

void present(Workspace::ShellMenu*, const std::vector<Workspace::Wastebasket::StyleItem>& styles,
             bool (*verbFilter)(const String& verb)) {
    const std::vector<String> paths{Workspace::Shell::getSpecialItemPath(Workspace::Shell::recycleBin)};
    Workspace::Menu menu;
    if (menu.createShellMenu(paths)) menu.appendSeparator();
    Workspace::Menu styleMenu;
    styleMenu.recreate();
    for (const Workspace::Wastebasket::StyleItem& item : styles) {
        styleMenu.appendItem(styleText(item.key), item.command);
        if (item.checked) styleMenu.checkItem(true, item.command);
    }
    menu.appendPopup(Language::get().getText("Style"), styleMenu);
    menu.track(*Application::get().getHwnd(), verbFilter, paths);
}

}  // namespace WastebasketMenu
