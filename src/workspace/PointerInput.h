// The mouse state of the desktop: Ctrl and Shift as they were at the last button press, the two
// button flags, the cursor in client pixels, where the left button went down, and whether the
// cursor has been dragged away from there. A lift (left held, right pressed and released) ends
// with a WM_CONTEXTMENU that must not open a menu once the cursor was dragged: takeMenuRequest
// answers no and forgets the drag.
#pragma once

#include "base/KeyState.h"
#include "base/vec2d.h"

#include <cstdint>

class PointerInput {
public:
    // The cursor counts as dragged once it is more than this many pixels from the press.
    static constexpr float kDragDistance = 3.0f;

    // keys are Ctrl and Shift as read at this press.
    void onLeftButtonDown(const KeyState& keys, const vec2d& cursor);
    void onLeftButtonUp();
    void onRightButtonDown(const KeyState& keys);
    void onRightButtonUp() { rightButton = 0; }
    void setMousePosition(const vec2d& cursor) { mousePosition = cursor; }
    // Once a frame: notes a drag while the left button is held.
    void updateDrag();
    // A context-menu request: false (and the drag forgotten) when it ends a drag.
    bool takeMenuRequest();

    const KeyState& getKeyState() const { return keys; }
    bool isCtrl() const { return keys.controlDown != 0; }
    bool isShift() const { return keys.shiftDown != 0; }
    bool isLeftButtonDown() const { return leftButton != 0; }
    bool isRightButtonDown() const { return rightButton != 0; }
    bool isDragging() const { return dragged != 0; }
    const vec2d& getMousePosition() const { return mousePosition; }
    const vec2d& getPressPosition() const { return pressPosition; }

    // Whether a press or menu on an icon replaces the selection with that icon: without Ctrl
    // and on an icon not selected yet. Hover events never change the selection.
    static bool replacesSelection(int32_t event, bool ctrl, bool iconSelected);

    // A point as a message's lParam: x in the low and y in the high 16 bits, each cut to 16
    // bits first, so a negative x (a monitor left of the primary) leaves y intact.
    static uint32_t packPoint(int32_t x, int32_t y) {
        return (uint32_t(uint16_t(int16_t(x)))) | (uint32_t(uint16_t(int16_t(y))) << 16);
    }

private:
    KeyState keys;
    int32_t leftButton = 0;
    int32_t rightButton = 0;
    vec2d mousePosition;
    vec2d pressPosition;
    int32_t dragged = 0;
};
