// DebugDraw: the geometry of the arrow, drawn through the backend.
#include "render/DebugDraw.h"

#include "render/RenderBackend.h"

void DebugDraw::arrow(const vec3d& direction, const vec3d& origin, float length, const ColorARGB& colour) {
    vec3d points[kArrowPoints];
    if (arrowPoints(direction, origin, length, points))
        RenderBackend::current().drawLineList(points, kArrowPoints / 2, colour);
}

// Computes the arrow as five point pairs without touching the device. A fixed diagonal crossed
// with the unit direction gives the first side vector, and a second cross product gives the one
// perpendicular to it.
bool DebugDraw::arrowPoints(const vec3d& d, const vec3d& o, float length, vec3d points[kArrowPoints]) {
    if (d.x == 0.0f && d.y == 0.0f && d.z == 0.0f) return false;
    const float size = d.length();
    const vec3d unit = d * (1.0f / size);
    const vec3d tip = o + d * length;
    const vec3d back = tip - d * (0.3f * length);

    const vec3d k(0.43301f, 0.43301f, 0.43301f);
    vec3d side = k.cross(unit);
    side.normalize();
    // The direction's own length counts too: (0, 0, 2) with length 5 makes an arrow of 10 units
    // whose barbs end 3 back and 3 aside.
    const float reach = 0.3f * length * size;
    const vec3d w1 = side * reach;
    const vec3d w2 = side.cross(unit) * reach;
    const vec3d ends[4] = {back + w2, back + w1, back - w2, back - w1};
    points[0] = o;
    points[1] = tip;
    for (int i = 0; i < 4; ++i) {
        points[2 + 2 * i] = tip;
        points[3 + 2 * i] = ends[i];
    }
    return true;
}
