// The native build has no DirectInput: releasing only clears the pointers.
#include "scenery/InputHolder.h"

void InputHolder::release() {
    if (!directInput) return;
    keyboard = nullptr;
    mouse = nullptr;
    directInput = nullptr;
}
