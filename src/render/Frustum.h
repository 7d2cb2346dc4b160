// A set of up to 32 planes for culling: the camera's view volume, the volumes of shadows,
// projectors, mirrors, environment maps and the picture frame. A point is inside a plane when
// normal . p - d >= 0. Tests answer 3 (inside), 4 (outside) or 5 (intersecting).
#pragma once

#include "base/Array.h"
#include "base/Plane.h"
#include "base/matrix4d.h"
#include "base/vec3d.h"

class BoundingBox;
class OrientedBox;
class polygon3d;

class Frustum {
public:
    static constexpr int kMaxPlanes = 32;
    static constexpr int kInside = 3;
    static constexpr int kOutside = 4;
    static constexpr int kIntersecting = 5;

    Plane planes[kMaxPlanes];
    int count;

    Frustum() : count(0) {}

    // Planes 0 to 5 (near, far, left, top, right, bottom) of a view x projection matrix, each
    // normalised; count 6. Slots 6 to 31 are left as they are.
    static void fromMatrix(const matrix4d& m, Frustum& out);

    static int testOrientedBox(const OrientedBox& box, const Frustum& f);
    static int testBox(const BoundingBox& box, const Frustum& f);

    // Moves each plane in use by m (point by the full affine transform, normal by the 3 x 3
    // part, not renormalised).
    static void transform(Frustum& f, const matrix4d& m);
    // All 32 slots; the count is the caller's to copy.
    static void copyPlanes(const Frustum& source, Frustum& target);

    // The points where cut meets each pair of neighbouring side planes (2 and 3, 3 and 4, ...,
    // the last and 2): for the camera frustum the corners left-top, top-right, right-bottom,
    // bottom-left of the visible rectangle in the cut plane. points[0 .. count-1] are written.
    static void clipPolygon(const Plane& cut, const Frustum& f, Array<vec3d>& points, int& count);
    static void clipPolygon(const Plane& cut, const Frustum& f, polygon3d& out);

    // The point common to three planes; n_j x n_k when they have no single common point.
    static vec3d intersectPlanes(const Plane& a, const Plane& b, const Plane& c);

    // The fit of a rectangle to the side planes, in one shared matrix (callers copy it at once):
    // _11 and _22 the aspect scales, row 3 the eye point from which the rectangle framed by the
    // side planes fills the view.
    static const matrix4d& visibleRect(const Frustum& f);
};
