// The Windows side of the main loop: the pointer, the main window's messages, the shell desktop's
// size, the timers, the desktop model and the device, each step of a pass as a call.
#pragma once

#include "app/MainLoop.h"

#include <windows.h>

class WindowsLoopHost : public MainLoop::Host {
public:
    WindowsLoopHost(HWND window, bool windowed) : window(window), windowed(windowed) {}

    uint32_t now() override;
    bool pump(int* quitCode) override;
    bool windowExists() override;
    PointerReading readPointer() override;
    void updatePickRay(const PointerReading& pointer) override;
    bool readDesktopRect(MainLoop::Rect* rect) override;
    void resizeWindow(const MainLoop::Rect& rect) override;
    void runTimers(uint32_t now) override;
    void updateWorkspace(const PointerReading& pointer) override;
    RedrawRule::Inputs readState(const PointerReading& pointer) override;
    void drawFrame() override;
    MainLoop::TimedWork readTimedWork(uint32_t now) override;
    void rest(uint32_t ms) override;
    void checkDevice() override;

private:
    HWND window;
    bool windowed;
};
