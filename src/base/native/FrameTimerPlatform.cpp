// Native stand-in for the clocks: the monotonic clock in nanoseconds and in milliseconds.
#include "base/FrameTimer.h"
#include "base/FrameTimerPlatform.h"

#include <chrono>

namespace {
int64_t nanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

int64_t FrameTimerPlatform::frequency() { return 1000000000; }
int64_t FrameTimerPlatform::counter() { return nanoseconds(); }
uint32_t FrameTimerPlatform::milliseconds() { return (uint32_t)(nanoseconds() / 1000000); }
