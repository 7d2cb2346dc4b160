// The press state of a button from one frame's input: whether the cursor is over it and the left
// button's state now and in the previous frame. A press clicks only when it is released over
// the button: sliding off while held takes the press back (released elsewhere it does nothing),
// sliding back on and releasing there still clicks, once.
#pragma once

#include <cstdint>

struct ButtonPress {
    enum State { kNormal = 0, kPressedOutside = 1, kPressed = 2, kHover = 3 };

    struct Step {
        bool changed = false;   // the state changed: show the state's texture and run the hooks
        int32_t state = kNormal;
        bool click = false;     // onClick after the state's own hook
    };

    int32_t state = kNormal;

    Step step(bool over, bool down, bool wasDown);
};

// Dragging a dialog by its handle area: the grab offset is kept between the virtual cursor and
// the position while the button is held.
struct DialogDrag {
    int32_t dragging = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;

    // inHandle: the cursor's client pixel lies in the handle rectangle. Moves x, y while dragging.
    void step(bool inHandle, bool down, bool wasDown, int32_t virtualX, int32_t virtualY, int32_t& x, int32_t& y);
};
