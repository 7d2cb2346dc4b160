// The main loop of the program: one pass pumps the main window's messages, reads the pointer
// once for the steps after them, follows the shell desktop's size, runs the timers and the desktop's update, and then either
// draws a frame or rests and checks the device. A rest lasts until a message comes or the
// earliest timed work is due (the desktop's refresh or idle view, the tips balloon's start, the
// next update check, a device reset waiting for its next try), at least restMinMs and at most
// restMaxMs, so a desktop at rest wakes about once a second. What each step touches is behind Host: the Windows
// host turns it into window and device calls, tests drive the loop with a fake.
#pragma once

#include "app/RedrawRule.h"
#include "base/PointerReading.h"

#include <cstdint>

class MainLoop {
public:
    struct Point {
        int x = 0;
        int y = 0;
    };
    struct Rect {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        bool operator==(const Rect& o) const {
            return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
        }
        bool operator!=(const Rect& o) const { return !(*this == o); }
    };

    // Milliseconds from now until each kind of timed work is due: 0 due now, none when there is
    // no such work.
    struct TimedWork {
        static constexpr uint32_t none = UINT32_MAX;
        uint32_t workspace = none;    // the desktop's refresh or the start of its idle view
        uint32_t tipsStart = none;    // the tips balloon opening by itself
        uint32_t updateCheck = none;  // the next request for the newest version
        uint32_t deviceCheck = none;  // the next try of a device reset that could not finish
        uint32_t earliest() const;
    };

    class Host {
    public:
        virtual ~Host() = default;
        // Milliseconds of the system timer; compared by unsigned difference.
        virtual uint32_t now() = 0;
        // Handles the main window's waiting messages; true when the quit message came, with
        // the code it carries.
        virtual bool pump(int* quitCode) = 0;
        virtual bool windowExists() = 0;
        // The pointer, read once per pass after the messages; the main window gets the keyboard
        // focus when it is under the cursor. The steps after it get this reading.
        virtual PointerReading readPointer() = 0;
        virtual void updatePickRay(const PointerReading& pointer) = 0;
        // The shell desktop's client rectangle; false in windowed mode, which follows nothing.
        virtual bool readDesktopRect(Rect* rect) = 0;
        virtual void resizeWindow(const Rect& rect) = 0;
        // The tips balloon's start timer and the update check.
        virtual void runTimers(uint32_t now) = 0;
        virtual void updateWorkspace(const PointerReading& pointer) = 0;
        // The state the redraw rule asks of the desktop, the tips and the settings; the loop
        // fills in the cursor's part and the redraw request.
        virtual RedrawRule::Inputs readState(const PointerReading& pointer) = 0;
        virtual void drawFrame() = 0;
        // When the desktop, the timers and the device have timed work to do.
        virtual TimedWork readTimedWork(uint32_t now) = 0;
        // Waits up to ms, less when a message for the program comes.
        virtual void rest(uint32_t ms) = 0;
        // Resets a lost device, or tries a pending reset again.
        virtual void checkDevice() = 0;
    };

    // The shortest rest keeps a timer that is due again at once from turning the rest into a
    // spin; the longest bounds how late the untimed work is seen: a finished update request, a
    // device lost without a message, a new size of the shell's desktop.
    static const uint32_t restMinMs = 40;
    static const uint32_t restMaxMs = 1000;

    // startMs: the time the cursor counts as last moved; created: the rectangle the main window
    // was made with, which the desktop's size is compared to.
    MainLoop(uint32_t startMs, const Rect& created);

    // Passes until the window is gone or the quit message came; returns the quit message's code
    // (0 when the window went without one).
    int run(Host& host);
    // One pass; false when the loop ends.
    bool pass(Host& host);

    void requestRedraw() { redrawRequested = true; }
    int getExitCode() const { return exitCode; }
    uint32_t getFramesDrawn() const { return framesDrawn; }

private:
    Point lastCursor;
    uint32_t lastCursorMove;
    Rect desktopRect;
    bool redrawRequested = false;
    bool drawing = false;
    uint32_t framesDrawn = 0;
    uint32_t framesThisStretch = 0;
    int exitCode = 0;
};
