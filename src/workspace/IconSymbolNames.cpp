// The display names of the four special items, read from the shell once and shown by both the
// icons (their names and labels) and the settings' Icons page (its check boxes), so the two
// always agree.
#include "workspace/Icon.h"

#include "base/Log.h"
#include "workspace/DesktopItem.h"
#include "workspace/Shell.h"
#include "workspace/DesktopSymbols.h"

using Icon = Workspace::Icon;
using DesktopItem = Workspace::DesktopItem;
using Shell = Workspace::Shell;
using DesktopSymbols = Workspace::DesktopSymbols;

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

}  // namespace

String Icon::getSpecialName(int type) {
    const DesktopSymbols::Item* item = DesktopSymbols::ofType(type);
    return item ? Shell::current().getSpecialDisplayName(item->shellItem) : String();
}

void Icon::readSpecialNames() {
    Names& stored = names();
    for (const DesktopSymbols::Item& item : DesktopSymbols::kItems) {
        String name = getSpecialName(item.type);
        // An item without a name could be neither labelled nor told apart from another unnamed
        // one when the settings switch it off.
        if (name.isEmpty()) {
            name = item.englishName;
            Log::info("Special item %i has no display name; it is called %s", item.type, name.c_str());
        }
        stored.byType[item.type - kFirst] = name;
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
    if (!DesktopSymbols::ofType(type)) return none;
    if (!names().read) readSpecialNames();
    return names().byType[type - kFirst];
}
