// Oriented box: the collision and picking shape of every entity. The extent along axis i is
// axis[i] x halfSize[i]; the axes need not be of unit length.
//
// Corner k = centre + (bit 0 of k ? -X : +X) + (bit 1 ? -Y : +Y) + (bit 2 ? -Z : +Z), with X, Y,
// Z the three extents. Faces: 0 = +axis 0, 1 = -axis 0, 2 = +axis 1, 3 = -axis 1, 4 = +axis 2,
// 5 = -axis 2.
#pragma once

#include "base/vec3d.h"

class HullMesh;
class Plane;

class OrientedBox {
public:
    vec3d centre;
    vec3d axis[3];
    float halfSize[3];

    // Face codes of intersectRay.
    static constexpr int kMiss = 0;    // 1 to 6: faces 0 to 5, that is +axis 0 ... -axis 2
    static constexpr int kInside = 7;

    OrientedBox() { reset(); }
    OrientedBox(const OrientedBox& other) = default;
    OrientedBox& operator=(const OrientedBox& other) = default;

    // Centre 0, unit axes x, y, z, half sizes 0.
    void reset();

    // 2 x |axis[i]| x halfSize[i].
    float getSizeX() const;
    float getSizeY() const;
    float getSizeZ() const;
    float getMaxSize() const;

    // halfSize[i] times component i of s.
    void scale(const vec3d& s);

    vec3d getCorner(int k) const;

    // Planes 0, 2, 4 have the normals axis 0, 1, 2 (normalised when asked) and pass through the
    // corner centre + X + Y + Z; planes 1, 3, 5 the negated normals through centre - X - Y - Z.
    void getPlanes(Plane planes[6], bool normalize) const;
    // One of those planes, from one shared array that the next call overwrites.
    const Plane& getPlane(int index, bool normalize) const;

    // The part of the box behind or on the plane as a closed triangle mesh, each triangle
    // (a, b, c) wound so that (b - a) x (c - a) points outwards (positive volume). Vertices
    // are relative to the box's centre, which becomes the mesh's centre. False, mesh untouched,
    // when no edge of the box meets the plane (the box lies wholly on one side).
    bool intersectPlane(HullMesh& mesh, const Plane& plane) const;

    // Slab test of the ray origin + t x direction. Returns the face code of the face hit (1 to 6)
    // with t and rayHitNormal() set; kMiss with t = 0 when the ray misses or meets the box only
    // behind the origin; kInside with t = 0 when the origin lies inside the box.
    int intersectRay(float& t, const vec3d& direction, const vec3d& origin) const;

    // The outward normal of the last face hit by intersectRay or the scene's ray cast.
    static vec3d& rayHitNormal();
};
