// Inside the Bullet adapter: the Bullet objects of one simulator and the conversions between the
// kit's types and Bullet's. Only the kit's own sources include this header.
#pragma once

#include "physics/bullet/KitSimulator.h"
#include "physics/bullet/KitTerrainShape.h"

#include <btBulletDynamicsCommon.h>

namespace PhysicsKit {

inline btVector3 toBullet(const vec3d& v) { return btVector3(v.x, v.y, v.z); }
inline vec3d fromBullet(const btVector3& v) { return vec3d(v.x(), v.y(), v.z()); }

inline btMatrix3x3 toBullet(const Rotation& r) {
    return btMatrix3x3(r.m[0][0], r.m[0][1], r.m[0][2], r.m[1][0], r.m[1][1], r.m[1][2],
                       r.m[2][0], r.m[2][1], r.m[2][2]);
}
inline Rotation fromBullet(const btMatrix3x3& b) {
    Rotation r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = b[i][j];
    return r;
}

// The sequential-impulse solver, which first hands the contacts of the islands it is about to
// solve to the simulator: exactly the awake pairs, with the velocities before the step resolves
// them (so an impact reports the speed it hit with).
class ReportingSolver : public btSequentialImpulseConstraintSolver {
public:
    explicit ReportingSolver(Simulator* owner) : owner(owner) {}
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                        btDispatcher* dispatcher) override;
    bool reporting = false;

private:
    Simulator* owner;
};

struct Simulator::World {
    explicit World(Simulator* owner);
    ~World();

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    ReportingSolver solver;
    // The static triangles, in the world while a query is set; outlive the world's dynamics.
    KitTerrainShape terrainShape;
    btCollisionObject terrain;
    btDiscreteDynamicsWorld dynamics;
    // The rigid bodies taking part in the simulation, for the per-step controllers and forces.
    btAlignedObjectArray<RigidBody*> active;
    // Every body of the simulator, for material changes.
    btAlignedObjectArray<Body*> all;
};

// A compound shape whose bounds stay a point at the body's origin while it has no children
// (Bullet would otherwise see a box of inverted, astronomic bounds and take the body out of the
// simulation).
class KitCompound : public btCompoundShape {
public:
    KitCompound() : btCompoundShape(false, 1) {}
    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
        if (getNumChildShapes() == 0) {
            aabbMin = aabbMax = t.getOrigin();
            return;
        }
        btCompoundShape::getAabb(t, aabbMin, aabbMax);
    }
};

// The speeds below which a body with the given sleeping parameter counts as resting, and the
// speeds (the same ones) below which the remaining motion of a body that something holds up is
// damped away at once (as Bullet's additional damping does it: the jitter and the slow creep of
// resting piles would otherwise keep them awake).
void sleepingThresholds(float parameter, float& linear, float& angular);
void stillThresholds(float parameter, float& linear, float& angular);
// Below the still thresholds a body keeps this share of its velocities at each step.
constexpr float kStillDampingFactor = 0.005f;
inline void applyStillDamping(btRigidBody& body, float linear, float angular) {
    const btVector3& v = body.getLinearVelocity();
    const btVector3& w = body.getAngularVelocity();
    if (v.length2() < linear * linear && w.length2() < angular * angular) {
        body.setLinearVelocity(v * kStillDampingFactor);
        body.setAngularVelocity(w * kStillDampingFactor);
    }
}

// A contact holds a body up when the normal that pushes the body away from the other side points
// against gravity by more than this share of its length (slopes up to about 78 degrees). Only such
// contacts make a body's slow motion resting jitter: a body touching a ceiling above it or a wall
// beside it must go on falling, where damping its motion would hang it there until it sleeps.
constexpr float kHoldingShare = 0.2f;
// The sides of a manifold that it holds up: bit 0 for body 0, bit 1 for body 1. up is the unit
// vector against gravity; without gravity (up zero) every touch counts.
int heldSides(const btPersistentManifold& manifold, const btVector3& up);

// Bullet's damping takes the share lost per second; the kit's damping is the share lost per
// step of kDampingStep seconds.
constexpr float kDampingStep = 1.0f / 75.0f;
float bulletDamping(float perStep);


// The world settings that the icons need, shared with the benchmark's bare Bullet world so that
// both simulate the same thing: the collision configuration's, before the world is made on it,
// and the world's own.
void configureCollision(btDefaultCollisionConfiguration& configuration);
void configureWorld(btDiscreteDynamicsWorld& world);

}  // namespace PhysicsKit
