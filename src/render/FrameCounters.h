// Counts of the device work done while drawing: scenes begun on the device, drawing calls (each
// one opens a scene scope) and the triangles of the mesh parts' draws, which a software device
// spends most of a frame setting up. The frame-time trace reads them to show where a frame's cost
// grows with the number of icons; counting is an increment.
#pragma once

#include <cstdint>

struct FrameCounters {
    uint32_t scenes = 0;
    uint32_t drawings = 0;
    uint64_t partTriangles = 0;

    static FrameCounters& get();
};
