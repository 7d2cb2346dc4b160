// The rigid-body kit: the simulation that moves the entities, as a small interface over Bullet.
// This header holds the plain types that pass through it: rotations and transforms in the kit's
// column-vector convention, the simulator's size limits, the contact report, the allocator and
// the box inertia helper. The operations live in bullet/KitSimulator.h and bullet/KitBody.h.
#pragma once

#include "base/vec3d.h"

#include <cstddef>
#include <vector>

namespace PhysicsKit {

class Geometry;
class RigidBody;
class AnimatedBody;

// A 3 x 3 rotation stored row after row (m[row][column]) as Bullet stores it: points are column
// vectors, so the rotated local axes of a body are the columns.
struct Rotation {
    float m[3][3];

    static Rotation identity();
    vec3d column(int index) const { return vec3d(m[0][index], m[1][index], m[2][index]); }
    void setColumn(int index, const vec3d& axis) {
        m[0][index] = axis.x;
        m[1][index] = axis.y;
        m[2][index] = axis.z;
    }
};

// A body's or a geometry's pose: rotation, then position.
struct Transform {
    Rotation rot;
    vec3d pos;
};

// Which kind of body a side of a contact is; the static triangles of the terrain query are
// kTerrain.
enum BodyType { kTerrain = 0, kRigidBody = 1, kAnimatedBody = 2 };

// Size limits of a simulator. The body counts bound what CreateRigidBody and CreateAnimatedBody
// hand out; Bullet grows its other buffers (pairs, geometries, constraints) itself, so the
// remaining limits are kept only as given.
struct SizeInfo {
    int rigidBodiesCount = 50;
    int animatedBodiesCount = 50;
    int rigidParticlesCount = 0;
    int controllersCount = 50;
    int overlappedPairsCount = 1225;
    int geometriesCount = 100;
    int constraintsCount = 100;
    int constraintSetsCount = 100;
    int constraintBufferSize = 1000;
    int sensorsCount = 100;
    int terrainNodesStartCount = 200;
    int terrainNodesGrowByCount = -1;
};

// One contact point as the simulator reports it, before the step resolves it. Side A is the
// rigid body whenever one side is a rigid body and the other is not. The normal points from A
// towards B, and the relative velocity is the velocity of A's contact point minus that of B's,
// so a contact whose sides approach each other has relativeVelocity . collisionNormal > 0.
struct CollisionInfo {
    void* bodyA = nullptr;  // RigidBody* or AnimatedBody*, as typeA says
    void* bodyB = nullptr;
    int typeA = kTerrain;
    int typeB = kTerrain;
    Geometry* geometryA = nullptr;  // the box that touches, when known
    Geometry* geometryB = nullptr;
    int materialIdA = 0;
    int materialIdB = 0;
    vec3d bodyContactPointA;  // in body A's own coordinates
    vec3d bodyContactPointB;
    vec3d worldContactPointA;
    vec3d worldContactPointB;
    vec3d relativeVelocity;
    vec3d collisionNormal;  // unit length
};

using CollisionCallback = void (*)(CollisionInfo& info);

// The static triangles that may touch the world box between boxMin and boxMax: the query appends
// three world corners per triangle to corners (which it finds empty).
using TerrainTriangleQuery = void (*)(const vec3d& boxMin, const vec3d& boxMax, std::vector<vec3d>& corners);
// The world box holding every static triangle the query can find; false when there are none.
using TerrainBoundsQuery = bool (*)(vec3d& boxMin, vec3d& boxMax);

// Where the simulator's memory comes from. Bullet aligns what it asks for itself on top of the
// bytes returned, so the alignment is only a hint.
class Allocator {
public:
    virtual ~Allocator() = default;
    virtual void* Alloc(size_t size, int alignment) = 0;
    virtual void Free(void* pointer) = 0;
};

// The diagonal of the inertia tensor of a solid box of the given full extents and mass.
vec3d boxInertiaTensor(float width, float height, float depth, float mass);

}  // namespace PhysicsKit
