// Menu id dispatch.
#include "workspace/ShellMenuCommand.h"

#include "workspace/Shell.h"

// Turns the chosen id into a menu offset and asks the menu for its verb, then lets the filter, the
// clipboard or the menu itself act on it, in that order.
Workspace::ShellMenuCommand::Action Workspace::ShellMenuCommand::run(
    int id, ShellMenu* menu, const std::vector<String>& paths, VerbFilter filter) {
    if (id == 0) return cancelled;
    if (!menu || id < kFirstShellId || id > kLastShellId) return ownerCommand;
    const int offset = id - 1;
    const String verb = menu->getVerb(offset);
    if (filter && filter(verb)) return filtered;
    // Without paths, cut and copy go to the menu's own command like any other verb.
    if (!paths.empty()) {
        if (verb == "cut")
            return Shell::current().putFiles(paths, Shell::kEffectMove) ? cutFiles : failed;
        if (verb == "copy")
            return Shell::current().putFiles(paths, Shell::kEffectCopy) ? copyFiles : failed;
    }
    return menu->invoke(offset) ? shellCommand : failed;
}
