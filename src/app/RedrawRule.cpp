// The redraw decision of the main loop.
#include "app/RedrawRule.h"

namespace RedrawRule {

// The tests run from top to bottom and the first that holds is returned. Their order therefore
// only settles which reason is named when several hold, not whether a frame is drawn. A default
// Inputs passes every test and gives None.
Reason decide(const Inputs& in) {
    // The limit is exclusive: 149 ms after the last move still draws, 150 ms does not.
    if (in.pointerEffects && in.cursorOverWindow && in.sinceCursorMoveMs < cursorMoveMs)
        return Reason::CursorMoved;
    if (in.tipsFading) return Reason::TipsFading;
    if (in.tipsDragged) return Reason::TipsDragged;
    if (in.cursorOverTips) return Reason::CursorOverTips;
    if (!in.resting) return Reason::NotResting;
    if (in.leftButton) return Reason::LeftButton;
    if (in.rightButton) return Reason::RightButton;
    if (in.redrawRequested) return Reason::Requested;
    return Reason::None;
}

const char* name(Reason reason) {
    switch (reason) {
    case Reason::CursorMoved: return "cursor moved";
    case Reason::TipsFading: return "tips fading";
    case Reason::TipsDragged: return "tips dragged";
    case Reason::CursorOverTips: return "cursor over tips";
    case Reason::NotResting: return "room moving";
    case Reason::LeftButton: return "left button";
    case Reason::RightButton: return "right button";
    case Reason::Requested: return "requested";
    case Reason::None: break;
    }
    return "none";
}

}  // namespace RedrawRule
