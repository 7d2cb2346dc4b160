// Plane extraction from a view x projection matrix and the box tests that every culling pass uses.
#include "render/Frustum.h"

#include "base/BoundingBox.h"
#include "base/OrientedBox.h"
#include "base/polygon3d.h"

#include <cmath>

namespace {

// Normalises (a, b, c, D) into a plane with normal . p - d >= 0 on the inner side. A degenerate
// row (all of a, b, c zero) gives a zero plane instead of infinities.
void setPlane(Plane& plane, float a, float b, float c, float D) {
    const float length = std::sqrt(a * a + b * b + c * c);
    const float s = length > 0.0f ? static_cast<float>(1.0 / length) : 0.0f;
    plane.normal.set(a * s, b * s, c * s);
    // The row states a x + b y + c z + D >= 0, while a plane keeps normal . p - d >= 0, hence the
    // sign change. Example: (0, 0, 2, -4) has length 2 and gives normal (0, 0, 1) and d = 2, that
    // is z >= 2.
    plane.d = -D * s;
    // The plane's point nearest the origin. It has to lie on the plane, because transform works
    // out d again from it.
    plane.point = plane.normal * plane.d;
}

float distanceOf(const vec3d& a, const vec3d& b) {
    const vec3d v = a - b;
    return std::sqrt(v.dot(v));
}

}  // namespace

// Points are row vectors, so clip coordinate j is the dot product of the point with column j, and
// each clip limit becomes a sum or difference of columns. The slot order matters: clipPolygon
// takes the side planes from slot 2 on, and visibleRect picks planes by index.
void Frustum::fromMatrix(const matrix4d& m, Frustum& out) {
    // Column j of m as the 4-vector (m[0][j], m[1][j], m[2][j], m[3][j]).
    auto col = [&m](int j, int row) { return m.m[row][j]; };
    auto combine = [&](Plane& plane, int j, float sign, int k) {
        // k < 0: column j alone; otherwise column j + sign x column k.
        float v[4];
        for (int row = 0; row < 4; ++row)
            v[row] = k < 0 ? col(j, row) : col(j, row) + sign * col(k, row);
        setPlane(plane, v[0], v[1], v[2], v[3]);
    };
    // Direct3D's clip depth runs from 0 to w, so the near limit is z >= 0 and needs no w column.
    combine(out.planes[0], 2, 0.0f, -1);   // near: C3
    combine(out.planes[1], 3, -1.0f, 2);   // far: C4 - C3
    combine(out.planes[2], 3, 1.0f, 0);    // left: C4 + C1
    combine(out.planes[3], 3, -1.0f, 1);   // top: C4 - C2
    combine(out.planes[4], 3, -1.0f, 0);   // right: C4 - C1
    combine(out.planes[5], 3, 1.0f, 1);    // bottom: C4 + C2
    out.count = 6;
}

// Compares the centre's distance s from each plane with r, the box's reach along the normal. With
// unit axes, half sizes (1, 2, 3) and a normal along the first axis, r is 1: s = -1.5 is outside,
// 0.5 intersects, 2 is inside. Fewer than three planes enclose nothing, so the answer is outside.
int Frustum::testOrientedBox(const OrientedBox& box, const Frustum& f) {
    if (f.count < 3) return kOutside;
    int result = kInside;
    for (int i = 0; i < f.count; ++i) {
        const Plane& p = f.planes[i];
        const float r = std::fabs(p.normal.dot(box.axis[0])) * box.halfSize[0] +
                        std::fabs(p.normal.dot(box.axis[1])) * box.halfSize[1] +
                        std::fabs(p.normal.dot(box.axis[2])) * box.halfSize[2];
        const float s = p.normal.dot(box.centre) - p.d;
        // Lying behind one plane settles it. A box near a corner that is outside the volume but
        // behind no single plane is reported as intersecting, so the test errs towards drawing.
        if (s < -r) return kOutside;
        if (s <= r) result = kIntersecting;
    }
    return result;
}

// Tests two corners per plane, the farthest and the nearest along the normal. With normal (1, 0,
// 0), d = 2 and a box from x = 1 to 3, the farthest gives 2 - 3 = -1, not outside, and the nearest
// 2 - 1 = 1, so the box straddles. Only signs count, so the normals need not have unit length.
int Frustum::testBox(const BoundingBox& box, const Frustum& f) {
    if (f.count < 3) return kOutside;
    // Remembered rather than returned at once, since a later plane may still put the box outside.
    bool straddled = false;
    for (int i = 0; i < f.count; ++i) {
        const Plane& p = f.planes[i];
        const vec3d farthest(p.normal.x > 0.0f ? box.max.x : box.min.x,
                             p.normal.y > 0.0f ? box.max.y : box.min.y,
                             p.normal.z > 0.0f ? box.max.z : box.min.z);
        const vec3d nearest(p.normal.x > 0.0f ? box.min.x : box.max.x,
                            p.normal.y > 0.0f ? box.min.y : box.max.y,
                            p.normal.z > 0.0f ? box.min.z : box.max.z);
        if (p.d - p.normal.dot(farthest) > 0.0f) return kOutside;
        if (p.d - p.normal.dot(nearest) >= 0.0f) straddled = true;
    }
    return straddled ? kIntersecting : kInside;
}

void Frustum::transform(Frustum& f, const matrix4d& m) {
    for (int i = 0; i < f.count && i < kMaxPlanes; ++i) {
        Plane& p = f.planes[i];
        p.point = p.point.transform(m);
        // Copied first, because each new component reads all three old ones.
        const vec3d n = p.normal;
        p.normal.set(n.x * m.m[0][0] + n.y * m.m[1][0] + n.z * m.m[2][0],
                     n.x * m.m[0][1] + n.y * m.m[1][1] + n.z * m.m[2][1],
                     n.x * m.m[0][2] + n.y * m.m[1][2] + n.z * m.m[2][2]);
        // Comes last, as it needs both the moved normal and the moved point.
        p.d = p.normal.dot(p.point);
    }
}

void Frustum::copyPlanes(const Frustum& source, Frustum& target) {
    for (int i = 0; i < kMaxPlanes; ++i) target.planes[i] = source.planes[i];
}

// Solves the three plane equations by cross products. Normals along x, y and z with d of 1, 2 and
// 3 give the point (1, 2, 3). The denominator is the triple product of the normals, zero when they
// are linearly dependent; the returned vector is then no point on the planes.
vec3d Frustum::intersectPlanes(const Plane& a, const Plane& b, const Plane& c) {
    const vec3d bc = b.normal.cross(c.normal);
    const float denominator = a.normal.dot(bc);
    if (denominator == 0.0f) return bc;
    const vec3d ca = c.normal.cross(a.normal);
    const vec3d ab = a.normal.cross(b.normal);
    return (bc * a.d + ca * b.d + ab * c.d) * (1.0f / denominator);
}

void Frustum::clipPolygon(const Plane& cut, const Frustum& f, Array<vec3d>& points, int& count) {
    count = 0;
    const int planeCount = f.count < kMaxPlanes ? f.count : kMaxPlanes;
    // Starts at 2 to pass over near and far. Two planes or fewer leave the count at 0; the full 32
    // give 30 points.
    for (int a = 2; a < planeCount; ++a) {
        const int b = a + 1 < planeCount ? a + 1 : 2;
        points[count++] = intersectPlanes(cut, f.planes[a], f.planes[b]);
    }
}

void Frustum::clipPolygon(const Plane& cut, const Frustum& f, polygon3d& out) {
    clipPolygon(cut, f, out.points, out.count);
}

// Measures the rectangle on the near plane from three corners: left-top, top-right and
// right-bottom. The planes bounding the shorter side decide the eye point, and that side gets the
// larger scale: width 2 and height 4 give _11 = 2 and _22 = 1.
const matrix4d& Frustum::visibleRect(const Frustum& f) {
    static matrix4d fit;
    const Plane* p = f.planes;
    const vec3d q1 = intersectPlanes(p[0], p[2], p[3]);
    const vec3d q2 = intersectPlanes(p[0], p[3], p[4]);
    const vec3d q3 = intersectPlanes(p[0], p[4], p[5]);
    const float width = distanceOf(q2, q1);
    const float height = distanceOf(q2, q3);
    vec3d e, g;
    if (width < height) {
        // The top and bottom planes meet in a line; the right and left planes cut it at e and g,
        // and the eye is taken halfway between them.
        e = intersectPlanes(p[3], p[4], p[5]);
        g = intersectPlanes(p[5], p[2], p[3]);
        // Both branches set both scales, since the static matrix still holds the values of the
        // previous call. A width of zero falls back to 1 instead of dividing by it.
        fit.m[0][0] = width > 0.0f ? height / width : 1.0f;
        fit.m[1][1] = 1.0f;
    } else {
        e = intersectPlanes(p[2], p[3], p[4]);
        g = intersectPlanes(p[4], p[5], p[2]);
        fit.m[0][0] = 1.0f;
        fit.m[1][1] = height > 0.0f ? width / height : 1.0f;
    }
    const vec3d eye = (e + g) * 0.5f;
    fit.m[3][0] = eye.x;
    fit.m[3][1] = eye.y;
    fit.m[3][2] = eye.z;
    return fit;
}
