// Keyboard modifier state.
#include "base/KeyState.h"
#include "base/KeyStatePlatform.h"

void KeyState::update() {
    controlDown = KeyStatePlatform::isDown(KeyStatePlatform::Control) ? 1 : 0;
    shiftDown = KeyStatePlatform::isDown(KeyStatePlatform::Shift) ? 1 : 0;
}
