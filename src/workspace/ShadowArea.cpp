// Footprints of a shadow projector on the floor and the two far walls.
//
// Each footprint is the receiving face of the room clipped by every plane of the projector's
// frustum. Cutting the face plane with the frustum's edge lines instead would go wrong twice:
// the entity shadows' projectors are orthographic, whose edge lines run parallel to a wall they
// look along, and the edge lines of a perspective projector also meet a wall behind the light.
#include "workspace/ShadowArea.h"

#include "render/Frustum.h"

using Surface = Workspace::Surface;

namespace {
void setFace(polygon3d& polygon, const vec3d& a, const vec3d& b, const vec3d& c, const vec3d& d) {
    polygon.points[0] = a;
    polygon.points[1] = b;
    polygon.points[2] = c;
    polygon.points[3] = d;
    polygon.count = 4;
}
}  // namespace

void Surface::ShadowArea::rebuild(const Frustum& frustum, const BoundingBox& inner) {
    const vec3d& lo = inner.min;
    const vec3d& hi = inner.max;
    // Wound like the room's own faces, so that the fans face into the room and the cull mode the
    // room is drawn with keeps them.
    setFace(polygons[kFloor], vec3d(lo.x, lo.y, hi.z), vec3d(lo.x, hi.y, hi.z), vec3d(hi.x, hi.y, hi.z),
            vec3d(hi.x, lo.y, hi.z));
    setFace(polygons[kWallX], vec3d(hi.x, lo.y, lo.z), vec3d(hi.x, lo.y, hi.z), vec3d(hi.x, hi.y, hi.z),
            vec3d(hi.x, hi.y, lo.z));
    setFace(polygons[kWallY], vec3d(lo.x, hi.y, lo.z), vec3d(hi.x, hi.y, lo.z), vec3d(hi.x, hi.y, hi.z),
            vec3d(lo.x, hi.y, hi.z));
    const int planes = frustum.count < Frustum::kMaxPlanes ? frustum.count : Frustum::kMaxPlanes;
    for (polygon3d& polygon : polygons) {
        // A frustum plane holds its inside on the normal's side; clip keeps the side behind.
        for (int i = 0; i < planes && polygon.count > 0; ++i) {
            polygon.clip(Plane(-frustum.planes[i].normal, frustum.planes[i].point));
        }
    }
}

