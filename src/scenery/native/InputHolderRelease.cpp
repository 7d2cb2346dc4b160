// Native half of InputHolder's release (split class): the native build has no DirectInput, so
// releasing only clears the pointers.
#include "scenery/InputHolder.h"

void InputHolder::release() {
    if (!directInput) return;
    keyboard = nullptr;
    mouse = nullptr;
    directInput = nullptr;
}
