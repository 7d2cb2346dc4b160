// What the widgets need from the machine: the back-buffer size, the cursor and the left mouse
// button, and the device states around the render pass. The Windows build reads Win32 and sets
// the Direct3D states; tests install a fake with scripted input.
#pragma once

#include <cstdint>

class WidgetPlatform {
public:
    struct Input {
        int32_t clientX = 0;       // cursor in client pixels of the device window
        int32_t clientY = 0;
        bool overDevice = false;   // the window under the cursor is the device window
        bool leftDown = false;     // high bit of the left button's key state
    };

    virtual ~WidgetPlatform() = default;

    // The platform's, unless a test installed its own; null goes back to the platform's.
    static WidgetPlatform& current();
    static void use(WidgetPlatform* platform);
    static WidgetPlatform& platform();

    // 640 x 480 until a device exists.
    virtual void backBufferSize(uint32_t& width, uint32_t& height) {
        width = 640;
        height = 480;
    }
    virtual Input readInput() { return Input(); }

    // Z test and writes, lighting and fog off, no mip filter; and back again afterwards.
    virtual void beginWidgetPass() {}
    virtual void endWidgetPass() {}
};
