// Selection of the widget platform seam.
#include "widgets/WidgetPlatform.h"

namespace {
// The local static is ready even when another static's constructor asks for the platform.
WidgetPlatform*& installed() {
    static WidgetPlatform* platform = nullptr;
    return platform;
}
}  // namespace

WidgetPlatform& WidgetPlatform::current() {
    WidgetPlatform* platform = installed();
    return platform ? *platform : WidgetPlatform::platform();
}

// The pointer is kept without ownership, so the object must outlive its use here.
void WidgetPlatform::use(WidgetPlatform* platform) { installed() = platform; }
