// When a pass of the main loop draws a frame. The desktop draws only while something can have
// changed on screen; at rest it draws nothing, so an idle desktop costs next to no processor time.
#pragma once

#include <cstdint>

namespace RedrawRule {

// How long after the last cursor move the view keeps drawing, for the fading names and the
// dynamic pointer.
const uint32_t cursorMoveMs = 150;

// Why a pass draws, in the order the conditions are asked; None: it does not draw.
enum class Reason {
    None,
    CursorMoved,
    TipsFading,
    TipsDragged,
    CursorOverTips,
    NotResting,
    LeftButton,
    RightButton,
    Requested,
};

struct Inputs {
    // Fading file names or the dynamic pointer switched on.
    bool pointerEffects = false;
    // The main window is the window under the cursor.
    bool cursorOverWindow = false;
    // Milliseconds since the cursor last moved.
    uint32_t sinceCursorMoveMs = UINT32_MAX;
    bool tipsFading = false;
    bool tipsDragged = false;
    // The cursor is on an opaque pixel of the visible tips balloon.
    bool cursorOverTips = false;
    // The desktop needs no frame: nothing in the room moves or waits to be drawn, the camera has
    // arrived, no button is held and no lasso is drawn.
    bool resting = true;
    bool leftButton = false;
    bool rightButton = false;
    bool redrawRequested = false;
};

// The first condition that holds.
Reason decide(const Inputs& inputs);

// A short name for the trace.
const char* name(Reason reason);

}  // namespace RedrawRule
