// The cut of an oriented box by a plane into a closed mesh of the part behind the plane, for the
// buoyancy of bodies in water.
#include "base/ArrayStack.h"
#include "base/HullMesh.h"
#include "base/OrientedBox.h"
#include "base/Plane.h"
#include "base/polygon2d.h"
#include "base/polygon3d.h"

namespace {

// The twelve edges: two corners, then the two faces the edge lies on.
const int kEdges[12][4] = {
    {1, 3, 1, 4}, {0, 2, 4, 0}, {4, 6, 0, 5}, {5, 7, 5, 1}, {5, 1, 1, 2}, {1, 0, 4, 2},
    {0, 4, 0, 2}, {4, 5, 5, 2}, {7, 3, 1, 3}, {3, 2, 4, 3}, {2, 6, 0, 3}, {6, 7, 5, 3},
};

const int kMaxCuts = 6;
const int kCap = 6;
const int kMaxPolygonPoints = 12;  // a face has 4 corners and at most 4 cut edges

struct PointList {
    short vertex[kMaxPolygonPoints];
    int count = 0;
    void add(int v) {
        if (count < kMaxPolygonPoints) vertex[count++] = static_cast<short>(v);
    }
};

}  // namespace

bool OrientedBox::intersectPlane(HullMesh& mesh, const Plane& plane) const {
    vec3d corners[8];
    for (int k = 0; k < 8; ++k) corners[k] = getCorner(k);

    PointList lists[7];  // faces 0 to 5, then the cap
    vec3d cuts[kMaxCuts];
    int cutCount = 0;
    for (const int* edge : kEdges) {
        if (cutCount == kMaxCuts) break;
        vec3d p;
        if (!p.intersectSegmentPlane(corners[edge[0]], corners[edge[1]], plane)) continue;
        cuts[cutCount] = p;
        lists[edge[2]].add(cutCount);
        lists[edge[3]].add(cutCount);
        lists[kCap].add(cutCount);
        ++cutCount;
    }
    if (cutCount == 0) return false;

    mesh.vertexCount = 0;
    mesh.indexCount = 0;
    for (int i = 0; i < cutCount; ++i) mesh.positions[mesh.vertexCount++] = cuts[i] - centre;
    for (int k = 0; k < 8; ++k) {
        if (plane.classify(corners[k]) == Plane::kInFront) continue;
        const int v = mesh.vertexCount++;
        mesh.positions[v] = corners[k] - centre;
        lists[k & 1 ? 1 : 0].add(v);
        lists[k & 2 ? 3 : 2].add(v);
        lists[k & 4 ? 5 : 4].add(v);
    }

    // Each polygon is triangulated in its plane seen from inside the box, which winds the
    // triangles outwards.
    Plane faces[6];
    getPlanes(faces, false);
    polygon3d& points = polygon3d::scratch();
    for (int f = 0; f < 7; ++f) {
        const PointList& list = lists[f];
        if (list.count <= 2) continue;
        for (int i = 0; i < list.count; ++i) points.points[i] = mesh.positions[list.vertex[i]];
        points.count = list.count;
        const vec3d inward = f == kCap ? -plane.normal : -faces[f].normal;
        points.projectToPlane(&inward);
        ArrayStack<short, 32> triangles;
        int indexCount = 0;
        polygon2d::scratch().triangulate(indexCount, triangles);
        for (int i = 0; i < indexCount; ++i)
            mesh.indices[mesh.indexCount++] = list.vertex[triangles[i]];
    }
    mesh.centre = centre;
    return true;
}
