// The program's menu commands carried out on Windows: the dialogs, the tips, the end of the
// program, and the desktop's commands through WorkspaceCalls.
#pragma once

#include "workspace/MenuCommands.h"

#include <windows.h>

class AppCommands : public MenuCommands::Handler {
public:
    explicit AppCommands(HWND window) : window(window) {}

    void exit() override;
    void showKeyboardDialog() override;
    void showNextTip() override;
    void showInfoDialog() override;
    void showSettings() override;
    void showRenameDialog() override;
    void toggleShowFilename() override;
    void setWastebasketStyle(int style) override;
    void setStandardSize() override;
    void rotateToStandard() override;

private:
    HWND window;
};
