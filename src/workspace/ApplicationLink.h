// What the workspace asks of the application that runs it. The application is given to the
// workspace at construction; without one (tests of the workspace alone) nobody is asked.
#pragma once

#include "workspace/Workspace.h"

class Workspace::ApplicationLink {
public:
    virtual ~ApplicationLink() = default;
    // The pointer shape over the main window (WindowSystem::Pointer: arrow, move, rotate). The
    // application keeps it and answers the window's WM_SETCURSOR with it, so the shape stays
    // through every mouse move until the next change.
    virtual void setCursor(int kind) = 0;
};
