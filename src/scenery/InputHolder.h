// The DirectInput holder: the DirectInput object, the keyboard and mouse devices and the input
// state block. Nothing in the program creates the devices or writes the block; the holder only
// releases what it holds when the engine shuts down.
#pragma once

#include <cstdint>

struct IDirectInput8A;
struct IDirectInputDevice8A;

class InputHolder {
public:
    static constexpr int kStateSize = 576;
    static constexpr int kKeyCount = 256;

    static InputHolder& get();

    // With a DirectInput object: each device that exists is unacquired and released (keyboard,
    // then mouse), then the object is released; every pointer becomes null. Without one nothing
    // happens.
    void release();

    IDirectInput8A* directInput = nullptr;
    IDirectInputDevice8A* keyboard = nullptr;
    IDirectInputDevice8A* mouse = nullptr;
    // The first 256 bytes are key states by DirectInput key code (non-zero: down); the rest holds
    // the mouse state and two vec2d values.
    uint8_t state[kStateSize] = {};
};
