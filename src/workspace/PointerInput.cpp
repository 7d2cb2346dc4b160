// The desktop's mouse state between presses and releases.
#include "workspace/PointerInput.h"

void PointerInput::onLeftButtonDown(const KeyState& pressed, const vec2d& cursor) {
    keys = pressed;
    leftButton = 1;
    mousePosition = cursor;
    pressPosition = cursor;
}

void PointerInput::onLeftButtonUp() {
    leftButton = 0;
    // With the right button still held the lift goes on, and its release must still see the drag.
    if (!rightButton) dragged = 0;
}

void PointerInput::onRightButtonDown(const KeyState& pressed) {
    keys = pressed;
    rightButton = 1;
}

void PointerInput::updateDrag() {
    if (dragged || !leftButton) return;
    if (pressPosition.distanceSquared(mousePosition) > kDragDistance * kDragDistance) dragged = 1;
}

bool PointerInput::takeMenuRequest() {
    if (!dragged) return true;
    dragged = 0;
    return false;
}

bool PointerInput::replacesSelection(int32_t event, bool ctrl, bool iconSelected) {
    return event != 3 && !ctrl && !iconSelected;
}
