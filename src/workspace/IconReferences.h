// Everything outside the icon list that keeps pointers to icons (the selection with its target
// and its saved list, the grab's leading icon) registers here as a holder. An icon that is
// destroyed tells every holder first, so that none is left pointing at it, whichever way the
// icon went (a rescan, a switched-off special item, the workspace's end).
#pragma once

#include "workspace/Workspace.h"

#include <vector>

class Workspace::IconReferences {
public:
    class Holder {
    public:
        // A holder is registered for as long as it lives.
        Holder();
        virtual ~Holder();
        Holder(const Holder&) = delete;
        Holder& operator=(const Holder&) = delete;
        // Drops every pointer to the item; it is being destroyed.
        virtual void forgetIcon(DesktopItem* item) = 0;
    };

    IconReferences() = delete;

    // Every holder forgets the item.
    static void forget(DesktopItem* item);
    static int holderCount();

private:
    static std::vector<Holder*>& holders();
};
