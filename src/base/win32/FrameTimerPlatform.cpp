// The performance counter and the multimedia millisecond time.
#include "base/FrameTimer.h"
#include "base/FrameTimerPlatform.h"

#include <windows.h>
#include <mmsystem.h>

// Reads the system clocks: a difference of counter values divided by frequency gives seconds, and
// 0 from either means that the query failed.
int64_t FrameTimerPlatform::frequency() {
    LARGE_INTEGER value;
    return QueryPerformanceFrequency(&value) ? value.QuadPart : 0;
}

int64_t FrameTimerPlatform::counter() {
    LARGE_INTEGER value;
    return QueryPerformanceCounter(&value) ? value.QuadPart : 0;
}

// Wraps to 0 after about 49.7 days, so take differences in unsigned arithmetic.
uint32_t FrameTimerPlatform::milliseconds() { return timeGetTime(); }
