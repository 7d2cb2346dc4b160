// Carrying out the id chosen in a popup that may hold a shell context menu: the shell's commands
// take ids 1 to 29999 (offset = id - 1), the program's own items 30000 and above. Cut and copy
// are recognised by their verb, whatever offset the shell gave them, and put the program's own
// paths on the clipboard.
#pragma once

#include "base/String.h"
#include "workspace/Workspace.h"

#include <vector>

class Workspace::ShellMenuCommand {
public:
    static constexpr int kFirstShellId = 1;
    static constexpr int kLastShellId = 29999;

    enum Action { cancelled, ownerCommand, filtered, cutFiles, copyFiles, shellCommand, failed };
    // Answers true for a verb the caller handles itself.
    using VerbFilter = bool (*)(const String& verb);

    // menu may be null (a popup of the program's items only).
    static Action run(int id, ShellMenu* menu, const std::vector<String>& paths,
                      VerbFilter filter = nullptr);
};
