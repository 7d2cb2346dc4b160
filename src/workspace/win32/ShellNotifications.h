// The shell's change notifications of the desktop folders: their registration for the main
// window and the reading of the messages it then receives. The registration asks for the
// shell's plain delivery, whose message carries the two item id lists of the change in wParam
// and the event in lParam; they are valid only while the message is handled.
#pragma once

#include "workspace/Shell.h"
#include "workspace/Workspace.h"

#include <vector>

#include <windows.h>

class Workspace::ShellNotifications {
public:
    // The message the main window receives them as.
    static constexpr UINT kMessage = WM_USER + 10;

    // Registers the folders (empty paths left out) for the window, not recursively, for every
    // event at interrupt and shell level; an earlier registration ends first. False, with a trace
    // line, when no folder parses or the shell refuses.
    static bool registerFolders(HWND window, const std::vector<String>& folders);
    // Ends the registration, if any.
    static void deregister();

    // One message in the registered form: the event (without the interrupt flag) and the paths of
    // its two items ("" for an item without a file-system path). False for a message without
    // item lists.
    static bool read(WPARAM wParam, LPARAM lParam, Shell::Notification& notification);
};
