// The desktop's four special items in one table: the icon type of each, the shell's number of
// its item (Shell::getSpecialItemPath), the place of its flag in the "Desktop Symbols" setting
// and the name it goes by where the shell gives none. The table's order is the order in which
// they enter the room: My Computer, My Documents, Network, Internet Explorer.
#pragma once

#include "workspace/Workspace.h"

class Workspace::DesktopSymbols {
public:
    struct Item {
        int type;       // DesktopItem::Type
        int shellItem;  // Shell::SpecialItem
        int symbol;     // the flag's index in "Desktop Symbols"
        const char* englishName;
    };
    static constexpr int kCount = 4;
    static const Item kItems[kCount];

    // The item of an icon type, of a "Desktop Symbols" flag; null for any other number.
    static const Item* ofType(int type);
    static const Item* ofSymbol(int symbol);
};
