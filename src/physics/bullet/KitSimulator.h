// Bullet adapter, the kit's simulator: one Bullet world with its bodies, materials, contact reports
// and the stepping. The program makes one for the process (the physics world of the entities); the
// benchmark and the tests make their own.
#pragma once

#include "physics/bullet/KitBody.h"
#include "physics/bullet/PhysicsKit.h"

class btDynamicsWorld;
class btPersistentManifold;

namespace PhysicsKit {

// Which pairs of collision IDs collide and which report their contacts.
class CollisionTable {
public:
    static constexpr int kMaxIds = 64;
    // Response bits: the bodies push each other apart, the contact is reported.
    static constexpr int kResponseImpulse = 1;
    static constexpr int kResponseCallback = 2;

    // Every pair pushes and nothing is reported until set.
    CollisionTable();
    // Sets the response of both orders of the pair; IDs outside [0, kMaxIds) are ignored.
    void Set(int idA, int idB, int response);
    int Get(int idA, int idB) const;

private:
    unsigned char response[kMaxIds][kMaxIds];
};

class Simulator {
public:
    static constexpr int kMaxMaterials = 256;

    // Null when Bullet could not be set up. With an allocator, Bullet takes its memory from it
    // from then on (for the whole process, as Bullet's allocation hooks are global).
    static Simulator* CreateSimulator(const SizeInfo& sizes, Allocator* allocator,
                                      const vec3d& gravity);
    static void DestroySimulator(Simulator* simulator);

    void SetGravity(const vec3d& gravity);
    vec3d GetGravity() const { return gravity; }
    // Every geometry of a body uses material 0 unless told otherwise; a contact between two
    // geometries of the same material has exactly that friction and restitution.
    void SetMaterial(int index, float friction, float restitution);
    bool GetMaterial(int index, float& friction, float& restitution) const;

    // A new body, active, at the origin with mass 1; null beyond the size limits.
    RigidBody* CreateRigidBody();
    // Raises the number of rigid bodies CreateRigidBody makes before it refuses; a smaller
    // number than the limit in force changes nothing.
    void SetRigidBodyLimit(int count);
    AnimatedBody* CreateAnimatedBody();
    void FreeRigidBody(RigidBody* body);
    void FreeAnimatedBody(AnimatedBody* body);

    CollisionTable* GetCollisionTable() { return &collisionTable; }
    // Called during Advance for every contact point of every awake pair whose response has the
    // callback bit, just before the step resolves it.
    void SetCollisionCallback(CollisionCallback callback) { collisionCallback = callback; }
    // The static triangles the rigid bodies collide with besides the bodies (contacts with them
    // report the type kTerrain and no body); null takes them out of the world.
    void SetTerrainTriangleQueryCallback(TerrainTriangleQuery query);
    // Where the static triangles are, asked once per Advance: only bodies whose bounds meet that
    // box ask the triangle query, and while there are none no body asks at all. Without it the
    // triangles may be anywhere and every awake body asks at every sub-step.
    void SetTerrainBoundsCallback(TerrainBoundsQuery query) { terrainBounds = query; }

    // Advances the world by the given simulated seconds in fixed sub-steps. The two step
    // arguments bound the length of one sub-step, in either order: the world steps at the
    // shorter length (thin boxes then cannot pass through each other) and leaves less than one
    // sub-step over for the next call; only when that would take more than kMaxSubSteps
    // sub-steps does the sub-step grow, up to the longer length, and simulated time beyond
    // kMaxSubSteps of those is dropped (the world slows down instead of falling behind).
    // Controllers, forces and contact reports run at every sub-step. While every rigid body
    // sleeps nothing is stepped.
    static constexpr int kMaxSubSteps = 12;
    void Advance(float seconds, float stepA, float stepB);

    // Sub-steps taken so far (for tests and measurements).
    long long getSubStepCount() const { return subSteps; }
    int getRigidBodyCount() const { return rigidCount; }
    int getAnimatedBodyCount() const { return animatedCount; }

    // Bullet's pieces; only the kit's own sources see inside.
    struct World;
    World* world() const { return bullet; }

private:
    Simulator() = default;
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    friend class Body;
    friend class RigidBody;
    void addToWorld(Body* body);
    void removeFromWorld(Body* body);
    void applyMaterial(Body* body) const;
    void applyTerrainMaterial();
    void placeTerrain();
    friend class ReportingSolver;
    static void preStep(btDynamicsWorld* world, float timeStep);
    void reportContacts(btPersistentManifold** manifolds, int count, float timeStep);

    World* bullet = nullptr;
    SizeInfo sizes;
    vec3d gravity;
    vec3d up;  // the unit vector against gravity; zero without gravity
    float friction[kMaxMaterials];
    float restitution[kMaxMaterials];
    CollisionTable collisionTable;
    CollisionCallback collisionCallback = nullptr;
    TerrainBoundsQuery terrainBounds = nullptr;
    int rigidCount = 0;
    int animatedCount = 0;
    long long subSteps = 0;
};

}  // namespace PhysicsKit
