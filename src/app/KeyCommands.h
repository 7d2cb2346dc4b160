// The keys the main window answers: Return opens the item under the cursor, Delete deletes the
// selection, Ctrl+C and Ctrl+X put the selected files on the clipboard for copying or moving,
// Ctrl+V pastes the clipboard's files into the desktop folder.
#pragma once

namespace KeyCommands {

enum class Action { None, Open, Delete, Copy, Cut, Paste };

// virtualKey as WM_KEYDOWN's wParam carries it; ctrl: the Ctrl key is down.
Action forKey(unsigned virtualKey, bool ctrl);

}  // namespace KeyCommands
