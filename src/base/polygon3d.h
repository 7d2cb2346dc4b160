// 3D polygon: projection into its own plane for triangulation, and clipping by a plane (the
// room's shadow areas).
#pragma once

#include "base/DynArray.h"
#include "base/vec3d.h"

class Plane;

class polygon3d {
public:
    DynArray<vec3d> points;
    int count;

    polygon3d();
    ~polygon3d();

    // Fills polygon2d::scratch() with the points' coordinates in the plane of the polygon:
    // u = the direction from point 0 to point 1, v = normal x u, where the normal is given or
    // taken from points 0 to 2. Nothing happens with fewer than 3 points.
    void projectToPlane(const vec3d* normal);

    // Keeps the part behind or on the plane (Sutherland-Hodgman).
    void clip(const Plane& plane);

    // A shared polygon for point lists that are projected and triangulated in passing.
    static polygon3d& scratch();
};
