// What the workspace asks of the application that owns it: what only the application holds or
// does. It keeps the pointer shape for the window's WM_SETCURSOR, draws the whole frame (the
// workspace and the application's own widgets) and owns the tips balloon. What Windows itself
// answers (clock, pointer, keys, menus, redraws later, the shell's desktop view) is the window
// system's (Workspace::WindowSystem). The application is given to the workspace at construction.
#pragma once

#include "workspace/Workspace.h"

#include <cstdint>

class Workspace::ApplicationLink {
public:
    virtual ~ApplicationLink() = default;
    // The pointer shape over the main window (WindowSystem::Pointer: arrow, move, rotate). The
    // application keeps it and answers the window's WM_SETCURSOR with it, so the shape stays
    // through every mouse move until the next change.
    virtual void setCursor(int kind) = 0;
    // One frame at once, so the view is current behind a modal window that is about to take the
    // loop (the shell's confirmation, a menu).
    virtual void drawFrame() = 0;
    // True when the client pixel is on the visible, opaque part of the application's tips
    // balloon: a press there is the balloon's and never reaches the room.
    virtual bool isOverTips(int32_t clientX, int32_t clientY) = 0;
};
