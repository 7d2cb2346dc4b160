// The world's static triangles on Bullet: each narrow-phase question is answered by the
// program's triangle query.
#include "physics/bullet/KitTerrainShape.h"

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

namespace PhysicsKit {

namespace {
// Far beyond any room; Bullet's broad phase only needs the terrain to overlap every body.
constexpr btScalar kReach = 1.0e6f;
}  // namespace

KitTerrainShape::KitTerrainShape() {
    // A concave type that no Bullet algorithm treats specially, so collisions go through the
    // generic convex-against-triangles path and processAllTriangles.
    m_shapeType = FAST_CONCAVE_MESH_PROXYTYPE;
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

void KitTerrainShape::getAabb(const btTransform&, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin.setValue(-kReach, -kReach, -kReach);
    aabbMax.setValue(kReach, kReach, kReach);
}

void KitTerrainShape::calculateLocalInertia(btScalar, btVector3& inertia) const { inertia.setValue(0, 0, 0); }

}  // namespace PhysicsKit
