// Entry point of Veldana.exe.
#include "app/win32/Application.h"

#include <commctrl.h>

// Hands control to the one Application object, whose result becomes the exit code.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
    InitCommonControls();
    return Application::get().run(instance, String(commandLine), showCommand);
}
