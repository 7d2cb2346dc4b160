// The keyboard modifiers that the workspace input reads: Ctrl and Shift, refreshed on demand.
#pragma once

#include <cstdint>

struct KeyState {
    int32_t controlDown = 0;
    int32_t shiftDown = 0;

    void update();
};
