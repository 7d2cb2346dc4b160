// The native build has no window and no device: the widgets see a 640 x 480 screen, no cursor
// and no button unless a test installs its own platform.
#include "widgets/WidgetPlatform.h"

WidgetPlatform& WidgetPlatform::platform() {
    static WidgetPlatform none;
    return none;
}
