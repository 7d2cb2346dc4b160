// The modal system dialogs and shell calls that the settings dialog and its links use: the colour
// dialog, the open-picture dialog, message boxes, and opening a folder or a link's address in the
// shell.
// Behind one interface so tests drive the pages without modal windows: use(fake) installs a fake,
// null goes back to the system's.
#pragma once

#include "base/String.h"

#include <windows.h>

class DialogServices {
public:
    virtual ~DialogServices() = default;

    static DialogServices& current();
    static void use(DialogServices* fake);

    // The full colour dialog starting at colour; true and the chosen colour when confirmed.
    // custom holds the dialog's 16 custom colours.
    virtual bool chooseColour(HWND owner, COLORREF& colour, COLORREF* custom) = 0;
    // The open dialog for a picture file, starting at path.
    virtual bool openPicture(HWND owner, String& path) = 0;
    // A message box (MB_* style) modal over owner; the button pressed.
    virtual int message(HWND owner, const char* text, const char* caption, UINT style) = 0;
    // Opens a folder with the shell's default verb.
    virtual void openInShell(HWND owner, const char* target) = 0;
    // Opens a link's address (a web page, a mail address) with the shell's "open" verb.
    virtual void openAddress(const char* address) = 0;
};
