// The application object: owns the main window and runs the program's whole life, from the
// start-up over the Windows desktop through the message loop to the shutdown. One static
// instance, reached through Application::get.
#pragma once

#include "base/Registry.h"
#include "base/String.h"

#include <windows.h>

struct CommandLine;
class UIFont;

class Application {
public:
    static Application& get();

    // Start-up, main loop and shutdown. Returns the exit code that WM_QUIT carried, or -1 when
    // the start-up failed or another instance is running.
    int run(HINSTANCE instance, const String& commandLine, int showCommand);
    void shutdown();

    HWND* getHwnd() { return &window; }
    // The default font "Tahoma"; null until the fonts are created.
    UIFont* getFont() { return font; }
    void requestRedraw() { redrawRequested = 1; }
    // 0 the system arrow, 1 the move cursor (IDCUR_MOVE), 2 the rotate cursor (IDCUR_ROTATE);
    // any other kind keeps the current one. The window answers WM_SETCURSOR with it.
    void setCursor(int kind);

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    Application();
    ~Application();
    void chooseLanguage();
    bool registerWindowClasses();
    bool createMainWindow(const CommandLine& options, int showCommand);
    bool startDirect3D();
    void startAudio();
    void createFonts();
    void drawFrame();
    int runMainLoop();

    String version = "1.21";
    String date = "06.09.2007";
    HWND window = nullptr;
    int redrawRequested = 0;
    HCURSOR cursor = nullptr;
    UIFont* font = nullptr;
    // The program's registry key and whether this run had to create it.
    Registry::Key registryKey = nullptr;
    bool firstRun = false;
};

// True when another instance of the program (same file name) is running, or when the
// single-instance mutex could not be created. Otherwise the mutex is kept until process exit.
bool checkSingleInstance();
