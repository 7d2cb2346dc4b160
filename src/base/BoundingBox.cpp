// Axis-aligned box.
#include "base/BoundingBox.h"

#include "base/OrientedBox.h"
#include "base/Plane.h"

#include <cmath>

void BoundingBox::set(const OrientedBox& box) {
    vec3d e;
    for (int i = 0; i < 3; ++i) {
        const vec3d& a = box.axis[i];
        float h = box.halfSize[i];
        e.x += std::fabs(a.x) * h;
        e.y += std::fabs(a.y) * h;
        e.z += std::fabs(a.z) * h;
    }
    centre = box.centre;
    min = box.centre - e;
    max = box.centre + e;
}

void BoundingBox::set(const vec3d& point) {
    centre = min = max = point;
}

// Needed after min or max is changed directly, since nothing else keeps the centre in step.
void BoundingBox::updateCentre() {
    centre = (min + max) * 0.5f;
}

bool BoundingBox::intersects(const BoundingBox& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
           min.z <= o.max.z && o.min.z <= max.z;
}

void BoundingBox::getPlanes(Plane planes[6]) const {
    planes[0].set(vec3d(1, 0, 0), max);
    planes[1].set(vec3d(-1, 0, 0), min);
    planes[2].set(vec3d(0, 1, 0), max);
    planes[3].set(vec3d(0, -1, 0), min);
    planes[4].set(vec3d(0, 0, 1), max);
    planes[5].set(vec3d(0, 0, -1), min);
}
