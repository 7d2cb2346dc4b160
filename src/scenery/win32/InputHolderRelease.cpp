// Releasing the DirectInput interfaces the holder was given.
#include "scenery/InputHolder.h"

#ifndef DIRECTINPUT_VERSION
#define DIRECTINPUT_VERSION 0x0800
#endif
#include <dinput.h>

namespace {

// Gives back both input devices before the DirectInput interface itself. Each device is unacquired
// before its reference is dropped, and the nulled directInput makes a repeated release return
// early.
void releaseDevice(IDirectInputDevice8A*& device) {
    if (!device) return;
    device->Unacquire();
    device->Release();
    device = nullptr;
}

}  // namespace

void InputHolder::release() {
    if (!directInput) return;
    releaseDevice(keyboard);
    releaseDevice(mouse);
    directInput->Release();
    directInput = nullptr;
}
