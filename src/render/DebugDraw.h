// Line drawings for markers and debugging: the arrow the workspace shows at the throw-in point.
#pragma once

#include "base/Color.h"
#include "base/vec3d.h"

class DebugDraw {
public:
    static constexpr int kArrowPoints = 10;

    // The arrow from origin along direction x length: the shaft and four barbs, each ending 0.3 x
    // the arrow's length back from the tip and as far to the side. Drawn by the backend in the
    // colour with the device's world matrix; nothing for a zero direction.
    static void arrow(const vec3d& direction, const vec3d& origin, float length, const ColorARGB& colour);
    // The five lines of that arrow as a line list: shaft from origin to tip, then one line from
    // the tip to each barb end. False (nothing written) for a zero direction.
    static bool arrowPoints(const vec3d& direction, const vec3d& origin, float length, vec3d points[kArrowPoints]);
};
