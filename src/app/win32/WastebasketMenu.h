// The wastebasket's popup: the Recycle Bin's shell menu, a separator and the style submenu.
#pragma once

#include "workspace/Wastebasket.h"

#include <vector>

namespace WastebasketMenu {

// Fills Wastebasket::menuPresenter: tracks the popup at the cursor for the main window; a chosen
// style reaches the window procedure as WM_COMMAND, the shell's verbs pass the filter first.
void present(Workspace::ShellMenu* shellMenu, const std::vector<Workspace::Wastebasket::StyleItem>& styles,
             bool (*verbFilter)(const String& verb));

}  // namespace WastebasketMenu
