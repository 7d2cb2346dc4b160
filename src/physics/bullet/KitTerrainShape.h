// Inside the kit: the static triangles of the world as one Bullet shape. Bullet asks a concave
// shape for the triangles inside the bounds of each box that may touch it; this shape hands that
// question to the program's triangle query, so meshes without a body of their own (and the
// terrain) are walls for the bodies without Bullet holding a copy of their triangles.
#pragma once

#include "physics/bullet/PhysicsKit.h"

#include <BulletCollision/CollisionShapes/btConcaveShape.h>

#include <vector>

namespace PhysicsKit {

class KitTerrainShape : public btConcaveShape {
public:
    KitTerrainShape();

    void setQuery(TerrainTriangleQuery value) { query = value; }
    TerrainTriangleQuery getQuery() const { return query; }
    // The world box the triangles lie in; until set, everywhere a body can reach.
    void setBounds(const btVector3& boundsMin, const btVector3& boundsMax);
    bool sameBounds(const btVector3& boundsMin, const btVector3& boundsMax) const {
        return boundsMin == lower && boundsMax == upper;
    }

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;
    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override;
    void calculateLocalInertia(btScalar mass, btVector3& inertia) const override;
    void setLocalScaling(const btVector3&) override {}
    const btVector3& getLocalScaling() const override { return scaling; }
    const char* getName() const override { return "KitTerrain"; }

private:
    TerrainTriangleQuery query = nullptr;
    btVector3 scaling{1, 1, 1};
    btVector3 lower, upper;
    // The corners of the last query, kept to spare an allocation per box and sub-step.
    mutable std::vector<vec3d> corners;
};

}  // namespace PhysicsKit
