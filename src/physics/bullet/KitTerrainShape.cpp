// The world's static triangles on Bullet: each narrow-phase question is answered by the
// program's triangle query.
#include "physics/bullet/KitTerrainShape.h"

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

namespace PhysicsKit {

namespace {
// Far beyond any room: without known bounds the terrain overlaps every body.
constexpr btScalar kReach = 1.0e6f;
}  // namespace

KitTerrainShape::KitTerrainShape() {
    // A concave type that no Bullet algorithm treats specially, so collisions go through the
    // generic convex-against-triangles path and processAllTriangles.
    m_shapeType = FAST_CONCAVE_MESH_PROXYTYPE;
    setBounds(btVector3(-kReach, -kReach, -kReach), btVector3(kReach, kReach, kReach));
}

void KitTerrainShape::setBounds(const btVector3& boundsMin, const btVector3& boundsMax) {
    lower = boundsMin;
    upper = boundsMax;
}

void KitTerrainShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                          const btVector3& aabbMax) const {
    if (!query) return;
    corners.clear();
    query(vec3d(aabbMin.x(), aabbMin.y(), aabbMin.z()), vec3d(aabbMax.x(), aabbMax.y(), aabbMax.z()), corners);
    const int triangles = (int)(corners.size() / 3);
    for (int i = 0; i < triangles; ++i) {
        btVector3 triangle[3];
        for (int k = 0; k < 3; ++k) {
            const vec3d& c = corners[3 * i + k];
            triangle[k].setValue(c.x, c.y, c.z);
        }
        callback->processTriangle(triangle, 0, i);
    }
}

// The terrain's object sits at the world origin unturned, so these are world bounds.
void KitTerrainShape::getAabb(const btTransform&, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = lower;
    aabbMax = upper;
}

void KitTerrainShape::calculateLocalInertia(btScalar, btVector3& inertia) const { inertia.setValue(0, 0, 0); }

}  // namespace PhysicsKit
