// One pass of the main loop. A change between drawing and resting is traced with the reason and
// the number of frames, so a run's log shows whether the desktop at rest stops drawing.
#include "app/MainLoop.h"

#include "base/Log.h"

#include <algorithm>

uint32_t MainLoop::TimedWork::earliest() const {
    return std::min(std::min(workspace, tipsStart), std::min(updateCheck, deviceCheck));
}

MainLoop::MainLoop(uint32_t startMs, const Rect& created)
    : lastCursorMove(startMs), desktopRect(created) {}

int MainLoop::run(Host& host) {
    Log::info("Main loop");
    while (pass(host)) {
    }
    return exitCode;
}

bool MainLoop::pass(Host& host) {
    int code = 0;
    if (host.pump(&code)) {
        exitCode = code;
        return false;
    }
    if (!host.windowExists()) return false;
    // After the messages: their handlers may have pressed or let go a button.
    const PointerReading pointer = host.readPointer();
    host.updatePickRay(pointer);

    Rect rect;
    if (host.readDesktopRect(&rect) && rect != desktopRect) {
        host.resizeWindow(rect);
        desktopRect = rect;
    }
    const uint32_t now = host.now();
    host.runTimers(now);
    host.updateWorkspace(pointer);

    const Point client{pointer.clientX, pointer.clientY};
    if (client.x != lastCursor.x || client.y != lastCursor.y) lastCursorMove = now;

    RedrawRule::Inputs inputs = host.readState(pointer);
    inputs.cursorOverWindow = pointer.overWindow;
    inputs.sinceCursorMoveMs = now - lastCursorMove;
    inputs.redrawRequested = redrawRequested;
    const RedrawRule::Reason reason = RedrawRule::decide(inputs);
    if (reason != RedrawRule::Reason::None) {
        if (!drawing) Log::info("Drawing: %s", RedrawRule::name(reason));
        drawing = true;
        redrawRequested = false;
        host.drawFrame();
        ++framesDrawn;
        ++framesThisStretch;
    } else {
        if (drawing) Log::info("At rest after %u frames", (unsigned)framesThisStretch);
        drawing = false;
        framesThisStretch = 0;
        uint32_t rest = host.readTimedWork(host.now()).earliest();
        if (rest < restMinMs) rest = restMinMs;
        if (rest > restMaxMs) rest = restMaxMs;
        host.rest(rest);
        host.checkDevice();
    }
    lastCursor = client;
    return true;
}
