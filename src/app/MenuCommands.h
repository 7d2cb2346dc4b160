// The program's own menu commands, as they reach the main window in WM_COMMAND from the tray
// menu, the icon menus and the wastebasket menu, and the entries of the tray menu. execute()
// maps an id to one call on a Handler, so the table is tested with a recording handler and the
// window procedure only forwards the id.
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
    MetalBasket = 30008,
    GlassNormal = 30009,
    GlassModern = 30010,
    StandardSize = 30011,
    RotateToStandard = 30012,
};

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

// The text key of a command's menu entry; null for other ids.
const char* textKey(uint32_t id);

// The tray menu from top to bottom; id 0 is a separator.
struct TrayEntry {
    uint32_t id;
    const char* textKey;
};
extern const TrayEntry trayMenu[7];

}  // namespace MenuCommands
