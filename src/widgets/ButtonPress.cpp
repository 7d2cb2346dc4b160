// Button press states and dialog dragging.
#include "widgets/ButtonPress.h"

ButtonPress::Step ButtonPress::step(bool over, bool down, bool wasDown) {
    const bool held = state == kPressed || state == kPressedOutside;
    int32_t next;
    if (over)
        next = down && !wasDown ? kPressed : kHover;
    else
        next = down && held ? kPressedOutside : kNormal;
    // Returning onto the button while holding it presses it again.
    if (held && down && next == kHover) next = kPressed;

    Step result;
    result.state = next;
    if (next == state) return result;
    result.changed = true;
    // Released over the button while pressed; a release outside ends in kNormal instead.
    result.click = state == kPressed && next == kHover && !down;
    state = next;
    return result;
}

void DialogDrag::step(bool inHandle, bool down, bool wasDown, int32_t virtualX, int32_t virtualY, int32_t& x,
                      int32_t& y) {
    if (!dragging && down && !wasDown && inHandle) {
        offsetX = x - virtualX;
        offsetY = y - virtualY;
        dragging = 1;
    }
    if (dragging) {
        if (down) {
            x = offsetX + virtualX;
            y = offsetY + virtualY;
        } else {
            dragging = 0;
        }
    }
}
