// The keyboard modifiers that the workspace input reads: Ctrl and Shift, refreshed on demand.
#pragma once

#include <cstdint>

struct KeyState {
    int32_t controlDown = 0;
    int32_t shiftDown = 0;

    void update();
};

// The platform side: whether a modifier key is held at the moment.
namespace KeyStatePlatform {
enum Key { Control, Shift };
bool isDown(Key key);
}
