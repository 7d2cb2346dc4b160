// The idle time of the desktop.
#include "workspace/IdleTimer.h"

void IdleTimer::update(uint32_t now, int32_t cursorX, int32_t cursorY, bool buttonHeld, bool overMainWindow) {
    if (cursorX == lastX && cursorY == lastY && !buttonHeld && overMainWindow) {
        idleTime += now - lastTick;
    } else {
        idleTime = 0;
    }
    lastX = cursorX;
    lastY = cursorY;
    lastTick = now;
}
