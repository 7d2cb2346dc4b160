// Counts of the device work done while drawing: scenes begun on the device, and drawing calls
// (each one opens a scene scope). The frame-time trace reads them to show where a frame's cost
// grows with the number of icons; counting is an increment.
#pragma once

#include <cstdint>

struct FrameCounters {
    uint32_t scenes = 0;
    uint32_t drawings = 0;

    static FrameCounters& get();
};
