// The link between an entity and the rigid-body kit: one pooled rigid body carrying the entity's
// collision boxes, its controllers, the contact callback and the per-frame copy of the body's
// pose into the entity. The static members are the process-wide physics world: the simulator,
// the body pools, the list of live physics objects and the per-frame step.
#pragma once

#include "base/FrameTimer.h"
#include "base/List.h"
#include "base/matrix4d.h"
#include "base/vec3d.h"
#include "physics/bullet/KitBody.h"
#include "render/Entity.h"

class BoundingBox;
struct SoundDef;

namespace PhysicsKit {
class Simulator;
}

class Entity::Physics {
public:
    class RigidBody;
    class Allocator;
    class Controller;
    class Spring;
    class StaticBody;
    struct Contact;
    class ContactListener;
    class ContactSounds;

    // Called from the contact callback for the owner's side of each contact.
    using CollisionHandler = void (*)(Entity* owner, Contact* contact);

    // Rigid bodies made with the world, and made again whenever the pool runs empty: a desktop of
    // any size gives every icon a body. The other things Bullet keeps per body (geometries,
    // controllers, contact pairs and manifolds) have no limit of their own.
    static constexpr int kRigidBodyCount = 256;
    static constexpr int kAnimatedBodyCount = 16;
    // Simulated seconds per measured second: the room's world runs faster than real time.
    static constexpr float kTimeScale = 3.2f;
    // The bounds of one simulation sub-step, in simulated seconds (see Simulator::Advance).
    static constexpr float kLongestStep = 1.0f / 30.0f;
    static constexpr float kShortestStep = 1.0f / 75.0f;

    // ---- The world ----

    // Builds the simulator and the body pools with rigidBodyCount rigid bodies to start with;
    // the clock measures the frames.
    static void initWorld(const FrameTimer::Clock& clock = FrameTimer::platformClock(),
                          int rigidBodyCount = kRigidBodyCount);
    // One physics frame: refresh bounds, step by the measured frame time, copy the poses of the
    // bodies that moved into their entities. Nothing without a simulator.
    static void advance();
    // Tears the world down. Physics objects still alive keep their entities but lose their
    // bodies (they become inert), so nothing reads a freed body later.
    static void freeWorld();

    static void setGravity(const vec3d& gravity);
    static void setMaterial(int index, float friction, float restitution);
    static int getFreeBodyCount();
    static PhysicsKit::AnimatedBody* takeAnimatedBody();
    static List<Physics*>::Node* registerInstance(Physics* physics);
    // Static walls from the shape list's boxes; the list stays the caller's.
    static StaticBody* createStaticBody(CollisionBody* shapes);
    static void onCollision(PhysicsKit::CollisionInfo& info);
    // The static triangles near a world box: those of the mesh parts whose entities have no
    // body (beyond the pool, or never given one), so bodies rest on them as on walls. The parts
    // searched are those found by the last boundTerrainTriangles, which the simulator asks
    // before each step.
    static void queryTerrainTriangles(const vec3d& boxMin, const vec3d& boxMax, std::vector<vec3d>& corners);
    // Finds those mesh parts as they are now and the world box around their triangles; false
    // when there are none.
    static bool boundTerrainTriangles(vec3d& boxMin, vec3d& boxMax);

    static PhysicsKit::Simulator* getSimulator();
    // Seconds of the last measured frame (after the limits), before the time scale.
    static float getFrameTime();
    static int getInstanceCount();

    // ---- One entity's body ----

    // Takes a body from the pool (none when it is empty: the object then does nothing) and
    // attaches the shapes' geometries, or one box fitted to the owner's bounds when there are
    // none. A shape list passed in stays the caller's. With a pose the body enters the world
    // there: a body entering at the pool's place overlaps every other body left there, and the
    // broadphase pairs it with each of them.
    Physics(Entity* owner, float mass, CollisionBody* shapes, const matrix4d* pose = nullptr);
    // Gives the body back to the pool with no geometry, no controller and no motion.
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // After each step: the body's pose into the owner's world matrix (scaled), unless it sleeps.
    void update();
    // Before each step: lift and righting torque inside water areas (there are none, so the
    // body's force and torque stay as they are).
    void applyBuoyancy();

    void setTransform(const matrix4d& transform);
    // One shared matrix that the next call overwrites; the identity without a body.
    const matrix4d& getTransform() const;
    void setPosition(const vec3d& position);
    void setRotation(const matrix4d& rotation);
    void setVelocity(const vec3d& velocity);
    void setAngularMomentum(const vec3d& momentum);
    bool isIdle() const;
    void setMass(float mass);
    float getMass() const;
    void setBoxInertia(const BoundingBox& box);
    void setSleepingParameter(float value);
    void setLinearDamping(float value);
    float getLinearDamping() const;
    void setAngularDamping(float value);
    float getAngularDamping() const;
    void setCollisionHandler(CollisionHandler value) { handler = value; }
    // Takes ownership; the previous contact sounds are deleted.
    void setContactSounds(ContactListener* sounds);
    // The impact and sliding sounds of the two definitions (3D sounds of the range when use3D).
    void setContactSounds(SoundDef& impact, SoundDef& sliding, bool use3D, float range);
    ContactListener* getContactSounds() const { return contactSounds; }
    // A spring on this object's body (owned by the caller), acting from the next step on.
    Spring* createSpring(const matrix4d* frame);

    PhysicsKit::RigidBody* getKitBody() const;

    Entity* owner;
    ContactListener* contactSounds = nullptr;
    RigidBody* rigidBody = nullptr;
    CollisionHandler handler = nullptr;
    List<Physics*>::Node* node = nullptr;
    // Applied to the owner's matrix after each step; the owner may change it directly.
    vec3d scale{1.0f, 1.0f, 1.0f};
    // Set when a geometry's placement changed; the next step refreshes the body's bounds.
    int boundsDirty = 0;

private:
    void releaseBody();
    // The pools' stack discipline: the body given back last is handed out next.
    static RigidBody* takeRigidBody();
    static void returnRigidBody(RigidBody* body);
    static void returnAnimatedBody(PhysicsKit::AnimatedBody* body);
};

// A pooled rigid body with its controller, which sums the controllers of the list at each step.
class Entity::Physics::RigidBody : public PhysicsKit::ControllerCallback {
public:
    void RigidBodyControllerCallback(PhysicsKit::RigidBodyController* controller,
                                     float timeStep) override;

    PhysicsKit::RigidBody* kitBody = nullptr;
    PhysicsKit::RigidBodyController* kitController = nullptr;
    // Not owned: the controllers belong to whoever made them.
    List<Controller*> controllers;
};

// Bullet's memory from the general heap.
class Entity::Physics::Allocator : public PhysicsKit::Allocator {
public:
    void* Alloc(size_t size, int alignment) override;
    void Free(void* pointer) override;
};

// One side of a contact as the owner's handler and contact sounds see it. The relative velocity
// and the normal are the contact's, the same in the records of both sides: the normal points from
// side A towards side B (A is the rigid body when the other side is a wall) and the velocity is
// A's contact point's minus B's, so sides that approach each other give
// relativeVelocity . normal > 0.
struct Entity::Physics::Contact {
    vec3d bodyContactPoint;   // in the body's own coordinates
    vec3d worldContactPoint;
    vec3d relativeVelocity;
    vec3d normal;
    int bodyType;             // PhysicsKit::BodyType of this side
    Entity* otherEntity;      // null for walls
    const void* otherBody = nullptr;  // the other side's kit body, which tells walls apart
};

// What a physics object's contact sounds hear from the step: the contact sound unit implements
// it. beginStep runs before each step, onContact for each contact of the step, update after it
// (also while the body rests).
class Entity::Physics::ContactListener {
public:
    virtual ~ContactListener() = default;
    virtual void beginStep() = 0;
    virtual void onContact(const Contact& contact) = 0;
    virtual void update() = 0;
};

// Static walls: boxes on one pooled animated body.
class Entity::Physics::StaticBody {
public:
    explicit StaticBody(PhysicsKit::AnimatedBody* body) : body(body) {}
    ~StaticBody();
    StaticBody(const StaticBody&) = delete;
    StaticBody& operator=(const StaticBody&) = delete;

    void setPosition(const vec3d& position);

    PhysicsKit::AnimatedBody* body;
};
