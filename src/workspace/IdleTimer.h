// How long the user has left the desktop alone: the time since the cursor last moved over the
// main window, a button was held or the cursor was over another window (a dialog). The count is
// the time since that last input, not a sum of the gaps between tests, so a long pause between
// two tests (a slow frame, the loop resting) counts only as far as no input came in it: a move
// the window saw in between (notePointer) starts the count again even when the cursor is back
// where it was at the last test. Times are milliseconds of a clock that wraps; differences are
// taken unsigned, so the wrap does not disturb the count.
#pragma once

#include <cstdint>

class IdleTimer {
public:
    // One test per pass: the cursor in screen pixels, whether a button is held and whether the
    // main window is the one under the cursor. The first test starts the count.
    void update(uint32_t now, int32_t cursorX, int32_t cursorY, bool buttonHeld, bool overMainWindow);
    // The pointer was seen at (x, y) at the time `when` between two tests (a mouse message of
    // the main window); a place other than the one last seen counts as input at that time.
    void notePointer(uint32_t when, int32_t x, int32_t y);
    // The count starts again at the last test.
    void reset();
    uint32_t getIdleTime() const { return idleTime; }
    // The idle time is longer than the waiting time in seconds.
    bool isIdleLongerThan(int32_t seconds) const {
        return seconds >= 0 && idleTime > 1000u * uint32_t(seconds);
    }
    // Milliseconds from now until the idle time, with no input meanwhile, is longer than the
    // waiting time; 0 when it already is.
    uint32_t untilIdleLongerThan(uint32_t now, int32_t seconds) const;

private:
    bool started = false;
    uint32_t lastTick = 0;
    uint32_t lastInput = 0;
    uint32_t idleTime = 0;
    int32_t lastX = 0;
    int32_t lastY = 0;
    int32_t seenX = 0;
    int32_t seenY = 0;
};
