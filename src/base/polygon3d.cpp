// 3D polygon: projection and clipping.
#include "base/polygon3d.h"

#include "base/Plane.h"
#include "base/polygon2d.h"

namespace {

// The clip result is built here before it replaces the points; grow-only.
DynArray<vec3d>& clipBuffer() {
    static DynArray<vec3d> buffer(64);
    return buffer;
}

}  // namespace

polygon3d::polygon3d() : points(64), count(0) {}

polygon3d::~polygon3d() {}

polygon3d& polygon3d::scratch() {
    static polygon3d polygon;
    return polygon;
}

// Without a given normal, points 0 to 2 must span a plane: if they lie on one line, the cross
// product is zero, normalize leaves it zero and v comes out 0 for each point.
void polygon3d::projectToPlane(const vec3d* normal) {
    if (count < 3) return;
    vec3d u = points[1] - points[0];
    u.normalize();
    vec3d n;
    if (normal) {
        n = *normal;
    } else {
        n = (points[2] - points[1]).cross(u);
        n.normalize();
    }
    const vec3d v = n.cross(u);

    // Coordinates relative to point 0 keep the values small.
    const float u0 = points[0].dot(u), v0 = points[0].dot(v);
    polygon2d& flat = polygon2d::scratch();
    for (int i = 0; i < count; ++i) {
        const vec3d& p = points[i];
        flat.points[i] = vec2d(p.dot(u) - u0, p.dot(v) - v0);
    }
    flat.count = count;
}

// Each edge a -> b adds its crossing first and then b, which keeps the outline in order. With
// points 0 and 1 behind the plane and 2 and 3 in front, the result is point 1, the crossing of 1
// -> 2, the crossing of 3 -> 0 and point 0.
void polygon3d::clip(const Plane& plane) {
    DynArray<vec3d>& result = clipBuffer();
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const vec3d& a = points[i];
        const vec3d& b = points[(i + 1) % count];
        const int ca = plane.classify(a), cb = plane.classify(b);
        // An end that lies on the plane is itself the crossing and is added as some edge's b, so
        // computing it here would double it.
        if (ca != cb && ca != Plane::kOnPlane && cb != Plane::kOnPlane) {
            vec3d crossing;
            if (crossing.intersectSegmentPlane(a, b, plane)) result[n++] = crossing;
        }
        if (cb != Plane::kInFront) result[n++] = b;
    }
    // Copied back only now, because one edge can add two points and the closing edge still reads
    // point 0.
    for (int i = 0; i < n; ++i) points[i] = result[i];
    count = n;
}
