// The special items' table.
#include "workspace/DesktopSymbols.h"

#include "workspace/DesktopItem.h"
#include "workspace/Shell.h"

using DesktopSymbols = Workspace::DesktopSymbols;
using DesktopItem = Workspace::DesktopItem;
using Shell = Workspace::Shell;

const DesktopSymbols::Item DesktopSymbols::kItems[kCount] = {
    {DesktopItem::myComputer, Shell::myComputer, 0, "My Computer"},
    {DesktopItem::myDocuments, Shell::myDocuments, 3, "My Documents"},
    {DesktopItem::network, Shell::network, 2, "Network"},
    {DesktopItem::internetExplorer, Shell::internetExplorer, 1, "Internet Explorer"},
};

const DesktopSymbols::Item* DesktopSymbols::ofType(int type) {
    for (const Item& item : kItems)
        if (item.type == type) return &item;
    return nullptr;
}

const DesktopSymbols::Item* DesktopSymbols::ofSymbol(int symbol) {
    for (const Item& item : kItems)
        if (item.symbol == symbol) return &item;
    return nullptr;
}
