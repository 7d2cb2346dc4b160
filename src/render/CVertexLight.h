// The Direct3D light indices beside the directional light 0, kept as a pool of free indices.
// Filled when the device is created and emptied at the engine's shutdown.
#pragma once

#include "base/Array.h"

#include <cstdint>

class CVertexLight {
public:
    static int lightCount;

    // The free indices 1 to lightCount.
    static Array<uint32_t>& freeIndices();

    // From the adapter's number of active lights (one of them is light 0).
    static void initialize(int maxActiveLights);
    // Frees the index pool (count 0).
    static void release();
};
