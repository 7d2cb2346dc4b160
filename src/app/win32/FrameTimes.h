// Frame-time figures for measuring the desktop: with the environment variable
// VELDANA_FRAME_TIMES set, each drawn frame is timed and every 20 frames one trace line gives
// their mean and worst time, and a second line the device work per frame (scenes begun, drawing
// calls, shadow maps drawn, environment-map updates). Without it nothing is timed.
#pragma once

#include <cstdint>

class FrameTimes {
public:
    static FrameTimes& get();

    void frameStarted();
    void frameEnded();

private:
    FrameTimes();

    bool enabled = false;
    int64_t frequency = 0;
    int64_t started = 0;
    uint32_t frames = 0;
    int64_t total = 0;
    int64_t worst = 0;
    // The device counters when the line's first frame started.
    uint32_t scenes = 0;
    uint32_t drawings = 0;
    uint64_t partTriangles = 0;
    uint32_t shadowMaps = 0;
    uint32_t envMapUpdates = 0;
};
