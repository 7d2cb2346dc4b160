// The platform side of the key state: whether a modifier key is held at the moment.
// Implemented in win32/ and native/.
#pragma once

namespace KeyStatePlatform {
enum Key { Control, Shift };
bool isDown(Key key);
}
