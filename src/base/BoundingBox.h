// Axis-aligned box: centre, minimum and maximum corner.
#pragma once

#include "base/vec3d.h"

class OrientedBox;
class Plane;

class BoundingBox {
public:
    vec3d centre;
    vec3d min;
    vec3d max;

    BoundingBox() {}
    explicit BoundingBox(const OrientedBox& box) { set(box); }

    float getWidth() const { return max.x - min.x; }
    float getHeight() const { return max.y - min.y; }
    float getDepth() const { return max.z - min.z; }

    // The box enclosing an oriented box, centred on it.
    void set(const OrientedBox& box);
    // A box of size 0 at the point.
    void set(const vec3d& point);
    void updateCentre();
    // Overlap on all three axes, bounds included: touching boxes intersect.
    bool intersects(const BoundingBox& other) const;
    // Normals +x, -x, +y, -y, +z, -z; the + planes through max, the - planes through min.
    void getPlanes(Plane planes[6]) const;
};
