// The command table.
#include "workspace/MenuCommands.h"

namespace MenuCommands {

const Entry kEntries[kCount] = {
    {Exit, "Exit"},
    {KeyboardLayout, "Keyboard_Layout"},
    {ShowNextTip, "Show_Next_Tip"},
    {Info, "Info"},
    {Settings, "Settings"},
    {Rename, "Rename"},
    {ShowFilename, "Show_Filename"},
    {MetalBasket, "Metal_Basket"},
    {GlassNormal, "Recycel_Glass_Nor"},
    {GlassModern, "Recycel_Glass_Mod"},
    {StandardSize, "Standard_Size"},
    {RotateToStandard, "Rotate_To_Standard_Dir"},
};

const uint32_t trayMenu[7] = {Settings, 0, Info, ShowNextTip, KeyboardLayout, 0, Exit};

int indexOf(uint32_t id) {
    for (int i = 0; i < kCount; ++i)
        if (kEntries[i].id == id) return i;
    return -1;
}

bool execute(uint32_t id, Handler& handler) {
    switch (id) {
    case Exit: handler.exit(); return true;
    case KeyboardLayout: handler.showKeyboardDialog(); return true;
    case ShowNextTip: handler.showNextTip(); return true;
    case Info: handler.showInfoDialog(); return true;
    case Settings: handler.showSettings(); return true;
    case Rename: handler.showRenameDialog(); return true;
    case ShowFilename: handler.toggleShowFilename(); return true;
    case MetalBasket:
    case GlassNormal:
    case GlassModern: handler.setWastebasketStyle(int(id - MetalBasket)); return true;
    case StandardSize: handler.setStandardSize(); return true;
    case RotateToStandard: handler.rotateToStandard(); return true;
    default: return false;
    }
}

}  // namespace MenuCommands
