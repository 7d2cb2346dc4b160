// One reading of the pointer: the cursor in screen pixels and in the main window's client
// pixels, which window lies under it, and the left button. Each of these is a question to the
// window system that costs a round trip, so a pass of the main loop reads the pointer once and
// hands the one reading to every step that needs it.
#pragma once

#include <cstdint>

struct PointerReading {
    int32_t screenX = 0;
    int32_t screenY = 0;
    int32_t clientX = 0;
    int32_t clientY = 0;
    bool overWindow = false;         // the main window itself is under the cursor
    bool overWindowOrChild = false;  // the main window or a window inside it is under the cursor
    bool leftDown = false;           // high bit of the left button's key state
};
