// How long the user has left the desktop alone: the time the cursor has rested over the main
// window with no button held. Any move, a button, or the cursor over another window (a dialog)
// starts the count again. Times are milliseconds of a clock that wraps; differences are taken
// unsigned, so the wrap does not disturb the count.
#pragma once

#include <cstdint>

class IdleTimer {
public:
    // One test per frame: the cursor in screen pixels, whether a button is held and whether the
    // main window is the one under the cursor.
    void update(uint32_t now, int32_t cursorX, int32_t cursorY, bool buttonHeld, bool overMainWindow);
    void reset() { idleTime = 0; }
    uint32_t getIdleTime() const { return idleTime; }
    // The idle time is longer than the waiting time in seconds.
    bool isIdleLongerThan(int32_t seconds) const {
        return seconds >= 0 && idleTime > 1000u * uint32_t(seconds);
    }

private:
    uint32_t lastTick = 0;
    uint32_t idleTime = 0;
    int32_t lastX = 0;
    int32_t lastY = 0;
};
