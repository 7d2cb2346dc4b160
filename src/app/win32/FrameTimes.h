// Frame-time figures for measuring the desktop: with the environment variable
// VELDANA_FRAME_TIMES set, each drawn frame is timed and every 20 frames one trace line gives
// their mean and worst time. Without it nothing is timed.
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
};
