// The display names of the four special items, read from the shell once and shown by both the
// icons (their names and labels) and the settings' Icons page (its check boxes), so the two
// always agree.
#include "workspace/Icon.h"

#include "base/Log.h"
#include "workspace/DesktopItem.h"
#include "workspace/Shell.h"

using Icon = Workspace::Icon;
using DesktopItem = Workspace::DesktopItem;
using Shell = Workspace::Shell;

namespace {

constexpr int kFirst = DesktopItem::myComputer;
constexpr int kLast = DesktopItem::myDocuments;

struct Names {
    String byType[kLast - kFirst + 1];
    bool read = false;
};

Names& names() {
    static Names stored;
    return stored;
}

bool isSpecialType(int type) { return type >= kFirst && type <= kLast; }

// The shell's item number of a special type.
int shellItemOf(int type) {
    switch (type) {
    case DesktopItem::myComputer: return Shell::myComputer;
    case DesktopItem::internetExplorer: return Shell::internetExplorer;
    case DesktopItem::network: return Shell::network;
    default: return Shell::myDocuments;
    }
}

// Names of the items where the shell gives none: an item without a name could be neither
// labelled nor told apart from another unnamed one when the settings switch it off.
const char* englishName(int type) {
    switch (type) {
    case DesktopItem::myComputer: return "My Computer";
    case DesktopItem::internetExplorer: return "Internet Explorer";
    case DesktopItem::network: return "Network";
    default: return "My Documents";
    }
}

}  // namespace

String Icon::getSpecialName(int type) {
    if (!isSpecialType(type)) return String();
    return Shell::current().getSpecialDisplayName(shellItemOf(type));
}

void Icon::readSpecialNames() {
    Names& stored = names();
    for (int type : {DesktopItem::myComputer, DesktopItem::network, DesktopItem::myDocuments,
                     DesktopItem::internetExplorer}) {
        String name = getSpecialName(type);
        if (name.isEmpty()) {
            name = englishName(type);
            Log::info("Special item %i has no display name; it is called %s", type, name.c_str());
        }
        stored.byType[type - kFirst] = name;
    }
    stored.read = true;
}

void Icon::forgetSpecialNames() {
    Names& stored = names();
    for (String& name : stored.byType) name = String();
    stored.read = false;
}

const String& Icon::getSpecialDisplayName(int type) {
    static const String none;
    if (!isSpecialType(type)) return none;
    if (!names().read) readSpecialNames();
    return names().byType[type - kFirst];
}

const String& Icon::getMyComputerName() { return getSpecialDisplayName(DesktopItem::myComputer); }
const String& Icon::getInternetExplorerName() { return getSpecialDisplayName(DesktopItem::internetExplorer); }
const String& Icon::getNetworkName() { return getSpecialDisplayName(DesktopItem::network); }
const String& Icon::getMyDocumentsName() { return getSpecialDisplayName(DesktopItem::myDocuments); }
