// The platform side of the frame timer: the performance counter and the millisecond clock.
// Implemented in win32/ and native/.
#pragma once

#include <cstdint>

namespace FrameTimerPlatform {
int64_t frequency();
int64_t counter();
uint32_t milliseconds();
}
