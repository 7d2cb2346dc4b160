// The command table.
#include "app/MenuCommands.h"

namespace MenuCommands {

// Separators carry a null key, so a reader of the table has to test the id before using the text.
// The size is repeated in the header's extern declaration, and both must change together.
const TrayEntry trayMenu[7] = {
    {Settings, "Settings"}, {0, nullptr}, {Info, "Info"}, {ShowNextTip, "Show_Next_Tip"},
    {KeyboardLayout, "Keyboard_Layout"}, {0, nullptr}, {Exit, "Exit"},
};

// True means that the id was known, not that the handler succeeded. The three wastebasket commands
// share one call and differ in the style: 30009 gives setWastebasketStyle(1). The unused number
// 30005 falls to the default.
bool execute(uint32_t id, Handler& handler) {
    switch (id) {
    case Exit: handler.exit(); return true;
    case KeyboardLayout: handler.showKeyboardDialog(); return true;
    case ShowNextTip: handler.showNextTip(); return true;
    case Info: handler.showInfoDialog(); return true;
    case Settings: handler.showSettings(); return true;
    case Rename: handler.showRenameDialog(); return true;
    case ShowFilename: handler.toggleShowFilename(); return true;
    case MetalBasket: handler.setWastebasketStyle(0); return true;
    case GlassNormal: handler.setWastebasketStyle(1); return true;
    case GlassModern: handler.setWastebasketStyle(2); return true;
    case StandardSize: handler.setStandardSize(); return true;
    case RotateToStandard: handler.rotateToStandard(); return true;
    default: return false;
    }
}

// The tray commands' keys are also written out in trayMenu, so a renamed key has to change in both
// places.
const char* textKey(uint32_t id) {
    switch (id) {
    case Exit: return "Exit";
    case KeyboardLayout: return "Keyboard_Layout";
    case ShowNextTip: return "Show_Next_Tip";
    case Info: return "Info";
    case Settings: return "Settings";
    case Rename: return "Rename";
    case ShowFilename: return "Show_Filename";
    case MetalBasket: return "Metal_Basket";
    case GlassNormal: return "Recycel_Glass_Nor";
    case GlassModern: return "Recycel_Glass_Mod";
    case StandardSize: return "Standard_Size";
    case RotateToStandard: return "Rotate_To_Standard_Dir";
    default: return nullptr;
    }
}

}  // namespace MenuCommands
