// The kit's simulator on Bullet: world set-up, materials, stepping in fixed sub-steps with the
// controllers run before each one, and the contact reports taken from the solver's islands.
#include "physics/bullet/KitSimulator.h"

#include "physics/bullet/KitWorld.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace PhysicsKit {

namespace {

// Bullet's allocation hooks are plain functions; they reach the allocator through this.
Allocator* g_allocator = nullptr;
void* allocate(size_t size) { return g_allocator->Alloc(size, 1); }
void release(void* pointer) { g_allocator->Free(pointer); }

// A contact point counts as touching when it is this close, or closes within the sub-step.
constexpr float kTouchDistance = 0.001f;

// How much wider than the static triangles' box the terrain's bounds are.
constexpr float kTerrainMargin = 0.05f;

// Seconds (simulated) that a body has to stay below its sleeping thresholds before its island
// may fall asleep. Bullet keeps this one value for the whole process.
constexpr float kDeactivationSeconds = 0.25f;

}  // namespace

Rotation Rotation::identity() {
    Rotation r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = i == j ? 1.0f : 0.0f;
    return r;
}

vec3d boxInertiaTensor(float width, float height, float depth, float mass) {
    const float w2 = width * width, h2 = height * height, d2 = depth * depth;
    return vec3d(mass * (h2 + d2) / 12.0f, mass * (w2 + d2) / 12.0f, mass * (w2 + h2) / 12.0f);
}

int heldSides(const btPersistentManifold& manifold, const btVector3& up) {
    if (manifold.getNumContacts() == 0) return 0;
    if (up.isZero()) return 3;
    int sides = 0;
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
        // Bullet's normal points from body 1 towards body 0: it pushes body 0 away, and its
        // negation body 1.
        const float along = manifold.getContactPoint(p).m_normalWorldOnB.dot(up);
        if (along > kHoldingShare) sides |= 1;
        if (-along > kHoldingShare) sides |= 2;
    }
    return sides;
}

void configureCollision(btDefaultCollisionConfiguration& configuration) {
    // A box meets a triangle in one point per step by default, so a box landing flat on a
    // mesh tips over that point and may come to rest tilted; perturbed passes give it the
    // corners of the face at once, as two boxes get them.
    configuration.setConvexConvexMultipointIterations();
}

void configureWorld(btDiscreteDynamicsWorld& world) {
    // Sleeping bodies keep their bounds; only awake ones are refreshed at each step.
    world.setForceUpdateAllAabbs(false);
    // A tall pile of thin icons needs more solver passes than Bullet's 10 before the motion the
    // solver leaves behind falls below the sleeping thresholds, and a varying order keeps that
    // remainder from building up in one direction.
    btContactSolverInfo& info = world.getSolverInfo();
    info.m_numIterations = 20;
    info.m_solverMode |= SOLVER_RANDMIZE_ORDER;
    info.m_splitImpulse = 1;
    gDeactivationTime = kDeactivationSeconds;
}

CollisionTable::CollisionTable() { std::memset(response, kResponseImpulse, sizeof(response)); }

void CollisionTable::Set(int idA, int idB, int value) {
    if (idA < 0 || idB < 0 || idA >= kMaxIds || idB >= kMaxIds) return;
    response[idA][idB] = response[idB][idA] = (unsigned char)value;
}

int CollisionTable::Get(int idA, int idB) const {
    if (idA < 0 || idB < 0 || idA >= kMaxIds || idB >= kMaxIds) return kResponseImpulse;
    return response[idA][idB];
}

Simulator::World::World(Simulator* owner)
    : dispatcher(&configuration),
      solver(owner),
      dynamics(&dispatcher, &broadphase, &solver, &configuration) {
    configureCollision(configuration);
    terrain.setCollisionShape(&terrainShape);
    // Asleep, as Bullet puts the walls: the pairs of sleeping bodies with it are then left out
    // of the narrow phase (a pair is only tested while one side is awake).
    terrain.setActivationState(ISLAND_SLEEPING);
}

Simulator::World::~World() {
    if (terrain.getBroadphaseHandle()) dynamics.removeCollisionObject(&terrain);
}

btScalar ReportingSolver::solveGroup(btCollisionObject** bodies, int numBodies,
                                     btPersistentManifold** manifolds, int numManifolds,
                                     btTypedConstraint** constraints, int numConstraints,
                                     const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                     btDispatcher* dispatcher) {
    if (numManifolds > 0) owner->reportContacts(manifolds, numManifolds, info.m_timeStep);
    return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds,
                                                           numManifolds, constraints,
                                                           numConstraints, info, debugDrawer,
                                                           dispatcher);
}

Simulator* Simulator::CreateSimulator(const SizeInfo& sizes, Allocator* allocator,
                                      const vec3d& gravity) {
    if (allocator) {
        g_allocator = allocator;
        btAlignedAllocSetCustom(allocate, release);
    }
    Simulator* simulator = new Simulator();
    simulator->sizes = sizes;
    for (int i = 0; i < kMaxMaterials; ++i) {
        simulator->friction[i] = 0.5f;
        simulator->restitution[i] = 0.0f;
    }
    simulator->bullet = new World(simulator);
    configureWorld(simulator->bullet->dynamics);
    simulator->bullet->dynamics.setInternalTickCallback(preStep, simulator, true);
    simulator->SetGravity(gravity);
    return simulator;
}

void Simulator::DestroySimulator(Simulator* simulator) {
    if (!simulator) return;
    delete simulator;
    if (g_allocator) {
        btAlignedAllocSetCustom(nullptr, nullptr);
        g_allocator = nullptr;
    }
}

Simulator::~Simulator() {
    // Bodies still alive go with the simulator.
    while (bullet->all.size() > 0) {
        Body* body = bullet->all[bullet->all.size() - 1];
        if (body->type == kRigidBody)
            FreeRigidBody(static_cast<RigidBody*>(body));
        else
            FreeAnimatedBody(static_cast<AnimatedBody*>(body));
    }
    delete bullet;
}

void Simulator::SetGravity(const vec3d& value) {
    gravity = value;
    const float length = std::sqrt(value.x * value.x + value.y * value.y + value.z * value.z);
    up = length > 0.0f ? value * (-1.0f / length) : vec3d();
    // Bullet hands the world's gravity to each body when it joins; bodies inside get it here.
    bullet->dynamics.setGravity(toBullet(value));
    for (int i = 0; i < bullet->all.size(); ++i)
        if (bullet->all[i]->type == kRigidBody && !bullet->all[i]->inWorld)
            bullet->all[i]->body->setGravity(toBullet(value));
}

void Simulator::SetMaterial(int index, float f, float r) {
    if (index < 0 || index >= kMaxMaterials) return;
    friction[index] = f;
    restitution[index] = r;
    for (int i = 0; i < bullet->all.size(); ++i) applyMaterial(bullet->all[i]);
    if (index == 0) applyTerrainMaterial();
}

void Simulator::applyTerrainMaterial() {
    bullet->terrain.setFriction(std::sqrt(std::max(0.0f, friction[0])));
    bullet->terrain.setRestitution(std::sqrt(std::max(0.0f, restitution[0])));
}

void Simulator::SetTerrainTriangleQueryCallback(TerrainTriangleQuery query) {
    bullet->terrainShape.setQuery(query);
    const bool inWorld = bullet->terrain.getBroadphaseHandle() != nullptr;
    if (query && !inWorld) {
        applyTerrainMaterial();
        bullet->dynamics.addCollisionObject(&bullet->terrain, btBroadphaseProxy::StaticFilter,
                                            btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    } else if (!query && inWorld) {
        bullet->dynamics.removeCollisionObject(&bullet->terrain);
    }
}

void Simulator::placeTerrain() {
    if (!terrainBounds || !bullet->terrainShape.getQuery()) return;
    vec3d low, high;
    const bool inWorld = bullet->terrain.getBroadphaseHandle() != nullptr;
    if (!terrainBounds(low, high)) {
        if (inWorld) bullet->dynamics.removeCollisionObject(&bullet->terrain);
        return;
    }
    // A touch wider than the triangles, as Bullet widens the bounds of bodies.
    const btVector3 margin(kTerrainMargin, kTerrainMargin, kTerrainMargin);
    const btVector3 lower = toBullet(low) - margin, upper = toBullet(high) + margin;
    if (inWorld && bullet->terrainShape.sameBounds(lower, upper)) return;
    bullet->terrainShape.setBounds(lower, upper);
    if (inWorld) {
        bullet->dynamics.updateSingleAabb(&bullet->terrain);
    } else {
        applyTerrainMaterial();
        bullet->dynamics.addCollisionObject(&bullet->terrain, btBroadphaseProxy::StaticFilter,
                                            btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
}

bool Simulator::GetMaterial(int index, float& f, float& r) const {
    if (index < 0 || index >= kMaxMaterials) return false;
    f = friction[index];
    r = restitution[index];
    return true;
}

void Simulator::applyMaterial(Body* body) const {
    int index = 0;
    if (body->compound->getNumChildShapes() > 0) {
        auto* geometry = static_cast<Geometry*>(body->compound->getChildShape(0)->getUserPointer());
        if (geometry) index = std::clamp(geometry->GetMaterialIndex(), 0, kMaxMaterials - 1);
    }
    // Bullet multiplies the two sides' values; the square roots make a contact between two
    // geometries of one material have that material's friction and restitution.
    body->body->setFriction(std::sqrt(std::max(0.0f, friction[index])));
    body->body->setRestitution(std::sqrt(std::max(0.0f, restitution[index])));
}

RigidBody* Simulator::CreateRigidBody() {
    if (rigidCount >= sizes.rigidBodiesCount) return nullptr;
    RigidBody* body = new RigidBody(this);
    ++rigidCount;
    bullet->all.push_back(body);
    body->body->setGravity(toBullet(gravity));
    applyMaterial(body);
    body->Active(true);
    return body;
}

void Simulator::SetRigidBodyLimit(int count) {
    if (count > sizes.rigidBodiesCount) sizes.rigidBodiesCount = count;
}

AnimatedBody* Simulator::CreateAnimatedBody() {
    if (animatedCount >= sizes.animatedBodiesCount) return nullptr;
    AnimatedBody* body = new AnimatedBody(this);
    ++animatedCount;
    bullet->all.push_back(body);
    applyMaterial(body);
    body->Active(true);
    return body;
}

void Simulator::FreeRigidBody(RigidBody* body) {
    if (!body) return;
    body->Active(false);
    bullet->all.remove(body);
    --rigidCount;
    delete body;
}

void Simulator::FreeAnimatedBody(AnimatedBody* body) {
    if (!body) return;
    body->Active(false);
    bullet->all.remove(body);
    --animatedCount;
    delete body;
}

void Simulator::addToWorld(Body* body) {
    bullet->dynamics.addRigidBody(body->body);
    if (body->type == kRigidBody) {
        auto* rigid = static_cast<RigidBody*>(body);
        rigid->activeIndex = bullet->active.size();
        bullet->active.push_back(rigid);
    }
}

void Simulator::removeFromWorld(Body* body) {
    bullet->dynamics.removeRigidBody(body->body);
    if (body->type == kRigidBody) {
        auto* rigid = static_cast<RigidBody*>(body);
        const int last = bullet->active.size() - 1;
        if (rigid->activeIndex >= 0 && rigid->activeIndex <= last) {
            bullet->active[rigid->activeIndex] = bullet->active[last];
            bullet->active[rigid->activeIndex]->activeIndex = rigid->activeIndex;
            bullet->active.pop_back();
        }
        rigid->activeIndex = -1;
    }
}

void Simulator::Advance(float seconds, float stepA, float stepB) {
    if (!(seconds > 0.0f)) return;  // also refuses NaN
    const float shortest = std::min(stepA, stepB);
    const float longest = std::max(stepA, stepB);
    if (!(shortest > 0.0f) || !(longest > 0.0f)) return;
    // While every body sleeps a step would change nothing (walls do not move by themselves):
    // a desktop at rest costs no simulation at all.
    bool anyAwake = false;
    for (int i = 0; i < bullet->active.size() && !anyAwake; ++i) anyAwake = bullet->active[i]->body->isActive();
    if (!anyAwake) return;
    placeTerrain();
    float step = shortest;
    if (seconds > kMaxSubSteps * shortest) step = std::min(longest, seconds / kMaxSubSteps);
    bullet->dynamics.stepSimulation(seconds, kMaxSubSteps, step);
}

void Simulator::preStep(btDynamicsWorld* world, float timeStep) {
    auto* simulator = static_cast<Simulator*>(world->getWorldUserInfo());
    ++simulator->subSteps;
    btAlignedObjectArray<RigidBody*>& active = simulator->bullet->active;
    for (int i = 0; i < active.size(); ++i)
        if (active[i]->body->isActive()) active[i]->beginStep(timeStep);
}

void Simulator::reportContacts(btPersistentManifold** manifolds, int count, float timeStep) {
    const btCollisionObject* terrain = &bullet->terrain;
    // The velocity of a body's material at a world point; the static triangles do not move.
    auto pointVelocity = [](const Body* body, const btVector3& world) {
        if (!body) return btVector3(0, 0, 0);
        return body->body->getVelocityInLocalPoint(world - body->body->getCenterOfMassPosition());
    };
    // The geometry of a body's box child, when the index names one.
    auto childGeometry = [](const Body* body, int child) -> Geometry* {
        return body ? body->geometryAt(child) : nullptr;
    };
    const btVector3 upward = toBullet(up);
    for (int m = 0; m < count; ++m) {
        btPersistentManifold* manifold = manifolds[m];
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        // A null side is the static triangles (the only object of the world without a Body).
        auto* body0 = static_cast<Body*>(manifold->getBody0()->getUserPointer());
        auto* body1 = static_cast<Body*>(manifold->getBody1()->getUserPointer());
        if ((!body0 && manifold->getBody0() != terrain) || (!body1 && manifold->getBody1() != terrain)) continue;
        const int type0 = body0 ? body0->type : kTerrain;
        const int type1 = body1 ? body1->type : kTerrain;
        // Held up by something this step: slow motion left over next step is resting jitter.
        const int held = heldSides(*manifold, upward);
        if (type0 == kRigidBody && (held & 1)) static_cast<RigidBody*>(body0)->heldStep = subSteps;
        if (type1 == kRigidBody && (held & 2)) static_cast<RigidBody*>(body1)->heldStep = subSteps;
        if (!collisionCallback) continue;
        if (!(collisionTable.Get(body0 ? body0->collisionId : 0, body1 ? body1->collisionId : 0) &
              CollisionTable::kResponseCallback))
            continue;
        // The rigid side first.
        const bool swap = type0 != kRigidBody && type1 == kRigidBody;
        Body* a = swap ? body1 : body0;
        Body* b = swap ? body0 : body1;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            const btVector3 worldA = swap ? point.getPositionWorldOnB() : point.getPositionWorldOnA();
            const btVector3 worldB = swap ? point.getPositionWorldOnA() : point.getPositionWorldOnB();
            // Bullet's normal points from body 1 towards body 0.
            const btVector3 normal = swap ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
            const btVector3 velocity = pointVelocity(a, worldA) - pointVelocity(b, worldB);
            const float distance = point.getDistance();
            if (distance > kTouchDistance && distance > velocity.dot(normal) * timeStep) continue;

            CollisionInfo info;
            info.bodyA = a;
            info.bodyB = b;
            info.typeA = swap ? type1 : type0;
            info.typeB = swap ? type0 : type1;
            info.geometryA = childGeometry(a, swap ? point.m_index1 : point.m_index0);
            info.geometryB = childGeometry(b, swap ? point.m_index0 : point.m_index1);
            info.materialIdA = info.geometryA ? info.geometryA->GetMaterialIndex() : 0;
            info.materialIdB = info.geometryB ? info.geometryB->GetMaterialIndex() : 0;
            info.bodyContactPointA = fromBullet(swap ? point.m_localPointB : point.m_localPointA);
            info.bodyContactPointB = fromBullet(swap ? point.m_localPointA : point.m_localPointB);
            info.worldContactPointA = fromBullet(worldA);
            info.worldContactPointB = fromBullet(worldB);
            info.relativeVelocity = fromBullet(velocity);
            info.collisionNormal = fromBullet(normal);
            collisionCallback(info);
        }
    }
}

}  // namespace PhysicsKit
