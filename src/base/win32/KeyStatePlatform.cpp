// Modifier keys from GetKeyState: a key is down when the high bit of its state is set.
#include "base/KeyState.h"
#include "base/KeyStatePlatform.h"

#include <windows.h>

bool KeyStatePlatform::isDown(Key key) {
    return GetKeyState(key == Control ? VK_CONTROL : VK_SHIFT) < 0;
}
