// Where one object's shadow falls in the room: the footprint of its projector on the floor, on
// the +x wall and on the +y wall, each clipped to the room so that the three join at the room's
// edges. The other walls and the ceiling take no shadows.
#pragma once

#include "base/Plane.h"
#include "base/polygon3d.h"
#include "workspace/Surface.h"

class Frustum;
class Projector;

class Workspace::Surface::ShadowArea {
public:
    static constexpr int kFloor = 0;
    static constexpr int kWallX = 1;
    static constexpr int kWallY = 2;

    // Not owned: the projector of the entity shadow.
    Projector* projector;
    polygon3d polygons[3];

    explicit ShadowArea(Projector* projector) : projector(projector) {}
    ~ShadowArea() = default;
    ShadowArea(const ShadowArea&) = delete;
    ShadowArea& operator=(const ShadowArea&) = delete;

    // The three footprints of the frustum on the inner box's floor, +x and +y faces: each face
    // clipped to the frustum, so each stays inside its face and they meet at the room's edges.
    void rebuild(const Frustum& frustum, const BoundingBox& inner);
};
