// Native stand-in of the arrow drawing: there is no device.
#include "render/DebugDraw.h"

void DebugDraw::arrow(const vec3d& direction, const vec3d& origin, float length, const ColorARGB& colour) {
    (void)direction, (void)origin, (void)length, (void)colour;
}
