// The key table of the main window.
#include "app/KeyCommands.h"

namespace KeyCommands {

namespace {
// Virtual-key codes: Return, Delete and the letter keys, which are their capitals.
const unsigned kReturn = 0x0D;
const unsigned kDelete = 0x2E;
}  // namespace

Action forKey(unsigned virtualKey, bool ctrl) {
    if (virtualKey == kReturn) return Action::Open;
    if (virtualKey == kDelete) return Action::Delete;
    if (!ctrl) return Action::None;
    switch (virtualKey) {
    case 'C': return Action::Copy;
    case 'X': return Action::Cut;
    case 'V': return Action::Paste;
    default: return Action::None;
    }
}

}  // namespace KeyCommands
