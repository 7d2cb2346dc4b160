// Renaming a desktop item: the new name the user typed is checked before the shell is asked, so
// a name can neither move the file out of its folder nor name something the file system
// refuses or treats as a device.
#pragma once

#include "base/String.h"
#include "workspace/Workspace.h"

class Workspace::IconRename {
public:
    enum Result {
        accepted,
        emptyName,      // nothing, or only spaces and dots ("." and ".." included)
        separator,      // "\" or "/"
        badCharacter,   // : * ? " < > | , a control character, or bytes that are not UTF-8
        reservedName,   // CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or without an extension
        trailingDot,    // the file system would drop a trailing space or dot
        tooLong,        // the new path would not fit the shell's path buffer
    };

    // The new full path for an item of this path and type: its folder, "\" and the name, plus
    // the old extension when the label hides it (so the user renames what the label shows).
    static Result target(const String& path, int type, const String& newName,
                         bool extensionsShown, String& newPath);
    // Builds the target and has the shell rename the item; false for a refused name (nothing
    // reaches the shell) or a failed rename. On success newPath is where the item is now.
    static bool rename(const String& path, int type, const String& newName, String& newPath);
};
