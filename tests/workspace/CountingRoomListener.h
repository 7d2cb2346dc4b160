// A room's listener for tests: counts the changes of the look it hears of.
#pragma once

#include "workspace/Surface.h"

struct CountingRoomListener : Workspace::Surface::Listener {
    int changes = 0;
    void onLookChanged() override { ++changes; }
};
