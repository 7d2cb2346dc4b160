// The program's own menu commands, in one table: the number each has in WM_COMMAND and the
// language key of its menu entry. The tray menu, the icon menus and the wastebasket's menu offer
// them; the main window receives them and execute() maps an id to one call on a Handler, so the
// table is tested with a recording handler and the window procedure only forwards the id.
#pragma once

#include <cstdint>

namespace MenuCommands {

enum Id : uint32_t {
    Exit = 30000,
    KeyboardLayout = 30001,
    ShowNextTip = 30002,
    Info = 30003,
    Settings = 30004,
    Rename = 30006,
    ShowFilename = 30007,
    // The wastebasket's three looks, in the order of its styles (0 metal, 1 and 2 glass).
    MetalBasket = 30008,
    GlassNormal = 30009,
    GlassModern = 30010,
    StandardSize = 30011,
    RotateToStandard = 30012,
};

struct Entry {
    Id id;
    const char* textKey;
};
constexpr int kCount = 12;
// Every command, in id order.
extern const Entry kEntries[kCount];
// The place of a command in kEntries; -1 for any other id.
int indexOf(uint32_t id);
// The command that shows a wastebasket style.
inline uint32_t forWastebasketStyle(int32_t style) { return MetalBasket + uint32_t(style); }

class Handler {
public:
    virtual ~Handler() = default;
    virtual void exit() = 0;
    virtual void showKeyboardDialog() = 0;
    virtual void showNextTip() = 0;
    virtual void showInfoDialog() = 0;
    virtual void showSettings() = 0;
    virtual void showRenameDialog() = 0;
    virtual void toggleShowFilename() = 0;
    virtual void setWastebasketStyle(int style) = 0;
    virtual void setStandardSize() = 0;
    virtual void rotateToStandard() = 0;
};

// Runs the command; false (and nothing done) for an id that is not one of the table, such as
// the 0 of a cancelled menu.
bool execute(uint32_t id, Handler& handler);

// The tray menu from top to bottom; 0 is a separator.
extern const uint32_t trayMenu[7];

}  // namespace MenuCommands
