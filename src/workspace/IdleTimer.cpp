// The idle time of the desktop.
#include "workspace/IdleTimer.h"

namespace {
// Whether a is later than b on the wrapping clock (within half its period).
bool later(uint32_t a, uint32_t b) { return int32_t(a - b) > 0; }
}  // namespace

void IdleTimer::update(uint32_t now, int32_t cursorX, int32_t cursorY, bool buttonHeld, bool overMainWindow) {
    const bool still = started && cursorX == lastX && cursorY == lastY && !buttonHeld && overMainWindow;
    // A noted move stamped a little after this test's clock reading counts as input now.
    if (!still || later(lastInput, now)) lastInput = now;
    idleTime = now - lastInput;
    started = true;
    lastX = seenX = cursorX;
    lastY = seenY = cursorY;
    lastTick = now;
}

void IdleTimer::notePointer(uint32_t when, int32_t x, int32_t y) {
    // A message at the place already known is no move (the window system sends such ones).
    if (!started || (x == seenX && y == seenY)) return;
    seenX = x;
    seenY = y;
    if (later(when, lastInput)) lastInput = when;
}

void IdleTimer::reset() {
    lastInput = lastTick;
    idleTime = 0;
}

uint32_t IdleTimer::untilIdleLongerThan(uint32_t now, int32_t seconds) const {
    if (seconds < 0) return UINT32_MAX;
    const uint32_t needed = 1000u * uint32_t(seconds) + 1;
    const uint32_t idle = started ? now - lastInput : 0;
    return idle >= needed ? 0 : needed - idle;
}
