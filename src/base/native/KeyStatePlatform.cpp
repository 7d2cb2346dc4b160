// Native stand-in: no keyboard, every modifier is up.
#include "base/KeyState.h"
#include "base/KeyStatePlatform.h"

bool KeyStatePlatform::isDown(Key) { return false; }
