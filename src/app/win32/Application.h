// The application object: owns the main window, the tray icon and its menu, the default font,
// the tips balloon and the main loop, and runs the program's whole life, from the start-up over
// the Windows desktop through the main loop to the shutdown. One static instance, reached through
// Application::get. The start-up is in Startup.cpp, the window procedure in WindowProc.cpp, the
// frame in FrameDrawing.cpp, the loop's Windows side in WindowsLoopHost.cpp.
#pragma once

#include "app/MainLoop.h"
#include "app/UpdateCheck.h"
#include "app/win32/TrayIcon.h"
#include "app/win32/TrayMenu.h"
#include "base/Registry.h"
#include "base/String.h"
#include "workspace/ApplicationLink.h"

#include <windows.h>

#include <memory>

struct CommandLine;
class InfoToolTip;
class UIFont;

class Application : private Workspace::ApplicationLink {
public:
    static Application& get();

    // Start-up, main loop and shutdown. Returns the code the quit message carried, or -1 when
    // the start-up failed or another instance is running.
    int run(HINSTANCE instance, const String& commandLine, int showCommand);
    void shutdown();

    HWND* getHwnd() { return &window; }
    // The default font "Tahoma"; null until the fonts are created.
    UIFont* getFont() { return font; }
    // The tips balloon; null before the start-up creates it and after the shutdown.
    InfoToolTip* getInfoToolTip() { return tips; }
    const String& getVersion() const { return version; }
    const String& getDate() const { return date; }
    TrayIcon& getTrayIcon() { return trayIcon; }
    TrayMenu& getTrayMenu() { return trayMenu; }
    Registry::Key getRegistryKey() const { return registryKey; }
    bool isWindowed() const { return windowed; }
    // The desktop model, built with the application; null only after the shutdown.
    Workspace* getWorkspace() { return workspace.get(); }

    // The next pass of the main loop draws a frame even when nothing moves.
    void requestRedraw();
    // 0 the system arrow, 1 the move cursor (IDCUR_MOVE), 2 the rotate cursor (IDCUR_ROTATE);
    // any other kind keeps the current one. The window answers WM_SETCURSOR over its client
    // area with it. The workspace's pointer shapes come here.
    void setCursor(int kind) override;
    HCURSOR getCursor() const { return cursor; }
    // Makes the shell read the desktop again (F5 to its list view).
    void refreshDesktop();
    // One frame while the device is usable: the desktop, or the cleared view without one.
    void drawFrame() override;
    // The update check's pass of the main loop: starts a due request and shows its balloon.
    void checkForUpdate(uint32_t nowMs);
    // Milliseconds until checkForUpdate starts the next request; UINT32_MAX while the user's
    // setting is off.
    uint32_t untilUpdateCheck(uint32_t nowMs) const;
    // A click on the balloon of a newer version: the program's web page in the default browser.
    void openHomePage();

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    // The workspace's question whether a press belongs to the tips balloon.
    bool isOverTips(int32_t clientX, int32_t clientY) override;
    Application();
    ~Application();
    // The steps of the start-up, in their order (Startup.cpp).
    void startCom();
    void loadLanguages();
    void chooseLanguage();
    const char* startWindow(const CommandLine& options, int showCommand);
    const char* startDevice();
    void startDesktop();
    bool registerWindowClasses();
    bool createMainWindow(const CommandLine& options, int showCommand);
    bool startDirect3D();
    void startAudio();
    void createFonts();
    void addTrayIcon();
    void startWorkspace();
    void startTips();
    void firstFrame();
    int runMainLoop();

    // Built first: opening or creating the registry key decides the first run.
    std::unique_ptr<Workspace> workspace;
    String version = "1.21";
    String date = "06.09.2007";
    HWND window = nullptr;
    TrayIcon trayIcon;
    TrayMenu trayMenu;
    UIFont* font = nullptr;
    InfoToolTip* tips = nullptr;
    HCURSOR cursor = nullptr;
    bool windowed = false;
    // The rectangle the main window was made with; the desktop mode follows the shell's from it.
    MainLoop::Rect createdRect;
    std::unique_ptr<MainLoop> loop;
    UpdateCheck::Checker updateChecker;
    // The program's registry key and whether this run had to create it.
    Registry::Key registryKey = nullptr;
    bool firstRun = false;
    bool comStarted = false;
};

// True when another instance of the program (same file name) is running, or when the
// single-instance mutex could not be created. Otherwise the mutex is kept until process exit.
bool checkSingleInstance();
