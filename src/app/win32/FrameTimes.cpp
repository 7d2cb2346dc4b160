/*
 * Measures the time between two calls around a frame and logs averages per group of 20. The first
 * frameStarted of a group notes the renderer's running counters; the twentieth frameEnded logs
 * their growth per frame and resets the sums. Both share one start tick, so the calls must
 * alternate.
 */
#include "app/win32/FrameTimes.h"

#include "base/Log.h"
#include "render/EntityShadow.h"
#include "render/EnvMap.h"
#include "render/FrameCounters.h"

#include <windows.h>

namespace {
const uint32_t kFramesPerLine = 20;
}  // namespace

FrameTimes& FrameTimes::get() {
    static FrameTimes instance;
    return instance;
}

FrameTimes::FrameTimes() {
    char value[8];
    // Any non-empty value switches measuring on, even "0": a value too long for the buffer still
    // returns a positive size.
    enabled = GetEnvironmentVariableA("VELDANA_FRAME_TIMES", value, sizeof value) > 0;
    LARGE_INTEGER f;
    if (enabled && QueryPerformanceFrequency(&f) && f.QuadPart > 0)
        frequency = f.QuadPart;
    else
        enabled = false;
}

void FrameTimes::frameStarted() {
    if (!enabled) return;
    if (frames == 0) {
        scenes = FrameCounters::get().scenes;
        drawings = FrameCounters::get().drawings;
        partTriangles = FrameCounters::get().partTriangles;
        shadowMaps = Entity::Shadow::mapRenders();
        envMapUpdates = EnvMap::redraws();
    }
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    started = now.QuadPart;
}

void FrameTimes::frameEnded() {
    if (!enabled) return;
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const int64_t spent = now.QuadPart - started;
    total += spent;
    if (spent > worst) worst = spent;
    if (++frames < kFramesPerLine) return;
    // At 10,000,000 ticks per second the factor is 0.1, so 3,200,000 ticks over 20 frames give a
    // mean of 16000 us.
    const double toMicro = 1e6 / (double)frequency;
    Log::info("Frame times: %u frames, mean %.0f us, worst %.0f us", (unsigned)frames,
              (double)total * toMicro / frames, (double)worst * toMicro);
    const double n = frames;
    Log::info("Frame calls: scenes %.1f, drawings %.1f, shadow maps %.1f, environment-map updates %.1f, "
              "part triangles %.0f",
              (FrameCounters::get().scenes - scenes) / n, (FrameCounters::get().drawings - drawings) / n,
              (Entity::Shadow::mapRenders() - shadowMaps) / n, (EnvMap::redraws() - envMapUpdates) / n,
              (double)(FrameCounters::get().partTriangles - partTriangles) / n);
    frames = 0;
    total = 0;
    worst = 0;
}
