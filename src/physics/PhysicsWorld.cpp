// The process-wide physics world: the simulator, the pools of rigid and animated bodies made up
// front (the rigid-body pool grows by a block whenever it runs empty), the list of live physics
// objects, the per-frame step with its own frame-time measurement and the contact callback that
// fans contacts out to the entities.
#include "base/ArrayHeap.h"
#include "base/BoundingBox.h"
#include "base/Log.h"
#include "physics/BoxTree.h"
#include "physics/CollisionBody.h"
#include "physics/EntityPhysics.h"
#include "physics/bullet/KitSimulator.h"
#include "physics/Spring.h"
#include "render/Scene.h"

#include <algorithm>
#include <cstdlib>

namespace {

struct WorldState {
    PhysicsKit::Simulator* simulator = nullptr;
    FrameTimer::Clock clock{};
    int64_t frequency = 0;
    int64_t lastCounter = 0;
    float frameTime = 0.0f;
    float previousFrameTime = 0.03f;
    // The free bodies at [0, freeRigid); room for every body made, so all of them fit back.
    ArrayHeap<Entity::Physics::RigidBody*>* rigidPool = nullptr;
    int freeRigid = 0;
    int madeRigid = 0;
    ArrayHeap<PhysicsKit::AnimatedBody*>* animatedPool = nullptr;
    int freeAnimated = 0;
    Entity::Physics::Allocator allocator;
    // The body-less mesh parts as they stood at the start of the step; the triangle query,
    // asked once per box and sub-step, searches these instead of every mesh group, and only
    // those the tree of their bounds finds near the box.
    std::vector<Scene::StaticPart> staticParts;
    // Built in the order of staticParts, so an index found by the tree is also an index into that
    // list.
    BoxTree staticPartTree;
    // The bounds the tree holds, and those of this step: while no static part moves, comes or
    // goes (most steps), the tree is kept.
    std::vector<BoundingBox> treeBounds, staticBounds;
    // Result buffer of the tree query, kept here so that its memory is reused between queries.
    std::vector<int> nearParts;
};

WorldState& state() {
    static WorldState world;
    return world;
}

// Never destroyed: physics objects that outlive the world (entities freed at process exit) still
// take their nodes out of it.
List<Entity::Physics*>& instances() {
    static List<Entity::Physics*>* list = new List<Entity::Physics*>();
    return *list;
}

// Makes count more bodies for the pool, inactive, each with its controller; returns how many
// were made.
int addRigidBodies(WorldState& w, int count) {
    using RigidBody = Entity::Physics::RigidBody;
    const int total = w.madeRigid + count;
    if (!w.rigidPool || w.rigidPool->getSize() < total) {
        auto* grown = new ArrayHeap<RigidBody*>(total);
        for (int i = 0; i < w.freeRigid; ++i) (*grown)[i] = (*w.rigidPool)[i];
        delete w.rigidPool;
        w.rigidPool = grown;
    }
    w.simulator->SetRigidBodyLimit(total);
    int made = 0;
    for (; made < count && w.freeRigid < w.rigidPool->getSize(); ++made) {
        RigidBody* wrapper = new RigidBody();
        wrapper->kitBody = w.simulator->CreateRigidBody();
        if (!wrapper->kitBody) {
            delete wrapper;
            break;
        }
        wrapper->kitController = wrapper->kitBody->AddController(wrapper, 0);
        wrapper->kitBody->Active(false);
        (*w.rigidPool)[w.freeRigid++] = wrapper;
    }
    w.madeRigid += made;
    return made;
}

// The bodies a new physics object can take. An empty pool first grows by another block, so
// every icon of a desktop however large, and the wastebasket after them, gets a body.
int takeableBodyCount() {
    WorldState& w = state();
    if (w.freeRigid > 0) return w.freeRigid;
    if (w.simulator && addRigidBodies(w, Entity::Physics::kRigidBodyCount) > 0)
        Log::info("Entity::Physics: the rigid-body pool grows to %i bodies", w.madeRigid);
    if (w.freeRigid == 0) {
        Log::enter("Entity::Physics", "takeRigidBody");
        Log::error("no rigid body can be made (%i in use%s); the entity gets none", w.madeRigid,
                   w.simulator ? "" : ", no simulator");
    }
    return w.freeRigid;
}

// Exact comparison without tolerance: the smallest move counts as a change and leads to a rebuild
// of the tree.
bool sameBox(const BoundingBox& a, const BoundingBox& b) {
    return a.min.x == b.min.x && a.min.y == b.min.y && a.min.z == b.min.z && a.max.x == b.max.x &&
           a.max.y == b.max.y && a.max.z == b.max.z;
}

}  // namespace

void* Entity::Physics::Allocator::Alloc(size_t size, int) { return std::malloc(size); }
void Entity::Physics::Allocator::Free(void* pointer) { std::free(pointer); }

// Computes and sums the listed controllers for this step. The sums are set even when the list is
// empty, so a controller that has gone leaves no force behind on the body.
void Entity::Physics::RigidBody::RigidBodyControllerCallback(
    PhysicsKit::RigidBodyController* controller, float) {
    PhysicsKit::RigidBody* body = controller->GetRigidBody();
    vec3d force, torque;
    for (List<Controller*>::Node* n = controllers.first(); n; n = n->next) {
        n->element->compute(body);
        force += n->element->force;
        torque += n->element->torque;
    }
    controller->SetControllerForce(force);
    controller->SetControllerTorque(torque);
}

void Entity::Physics::initWorld(const FrameTimer::Clock& clock, int rigidBodyCount) {
    Log::enter("Entity::Physics", "initWorld");
    // Entity::createPhysics and the entities' clearing reach the bodies through these hooks.
    Entity::PhysicsHooks& hooks = Entity::physicsHooks();
    hooks.freeBodyCount = &takeableBodyCount;
    hooks.create = [](Entity& owner, float mass, CollisionBody* shapes, const matrix4d* pose) {
        return new Physics(&owner, mass, shapes, pose);
    };
    hooks.destroy = [](Physics* physics) { delete physics; };
    WorldState& w = state();
    if (w.simulator) freeWorld();
    if (rigidBodyCount < 0) rigidBodyCount = 0;
    w.clock = clock;
    w.frequency = clock.frequency ? clock.frequency() : 0;
    w.lastCounter = clock.counter ? clock.counter() : 0;
    w.previousFrameTime = 0.03f;
    w.frameTime = 0.0f;

    PhysicsKit::SizeInfo sizes;
    sizes.rigidBodiesCount = rigidBodyCount;
    sizes.animatedBodiesCount = kAnimatedBodyCount;
    sizes.rigidParticlesCount = 0;
    sizes.controllersCount = rigidBodyCount;
    sizes.overlappedPairsCount = rigidBodyCount * (rigidBodyCount - 1) / 2;
    sizes.geometriesCount = 4096;
    sizes.constraintsCount = 256;
    sizes.constraintSetsCount = 100;
    sizes.constraintBufferSize = 2000;
    sizes.sensorsCount = 100;
    sizes.terrainNodesStartCount = 200;
    sizes.terrainNodesGrowByCount = -1;
    w.simulator = PhysicsKit::Simulator::CreateSimulator(sizes, &w.allocator, vec3d(0.0f, -9.81f, 0.0f));
    if (!w.simulator) {
        Log::error("the simulator could not be created\n");
        return;
    }
    w.simulator->GetCollisionTable()->Set(0, 0, PhysicsKit::CollisionTable::kResponseImpulse |
                                                    PhysicsKit::CollisionTable::kResponseCallback);
    w.simulator->SetCollisionCallback(onCollision);
    w.simulator->SetTerrainTriangleQueryCallback(queryTerrainTriangles);
    w.simulator->SetTerrainBoundsCallback(boundTerrainTriangles);

    delete w.rigidPool;
    w.rigidPool = nullptr;
    w.freeRigid = w.madeRigid = 0;
    addRigidBodies(w, rigidBodyCount);
    delete w.animatedPool;
    w.animatedPool = new ArrayHeap<PhysicsKit::AnimatedBody*>(kAnimatedBodyCount);
    w.freeAnimated = 0;
    for (int i = 0; i < kAnimatedBodyCount; ++i) {
        PhysicsKit::AnimatedBody* body = w.simulator->CreateAnimatedBody();
        if (!body) break;
        body->Active(false);
        (*w.animatedPool)[i] = body;
        ++w.freeAnimated;
    }
    Log::leave();
}

void Entity::Physics::freeWorld() {
    WorldState& w = state();
    w.staticParts.clear();
    w.staticPartTree.clear();
    w.treeBounds.clear();
    if (w.simulator) {
        // Objects still alive lose their bodies now rather than touch freed ones later.
        for (List<Physics*>::Node* n = instances().first(); n; n = n->next) {
            RigidBody* wrapper = n->element->rigidBody;
            n->element->releaseBody();
            if (wrapper) returnRigidBody(wrapper);
        }
        for (int i = 0; i < w.freeRigid; ++i) {
            RigidBody* wrapper = (*w.rigidPool)[i];
            w.simulator->FreeRigidBody(wrapper->kitBody);
            wrapper->controllers.clear(false);
            delete wrapper;
        }
        for (int i = 0; i < w.freeAnimated; ++i) w.simulator->FreeAnimatedBody((*w.animatedPool)[i]);
        PhysicsKit::Simulator::DestroySimulator(w.simulator);
        w.simulator = nullptr;
    }
    delete w.rigidPool;
    w.rigidPool = nullptr;
    w.freeRigid = w.madeRigid = 0;
    delete w.animatedPool;
    w.animatedPool = nullptr;
    w.freeAnimated = 0;
}

void Entity::Physics::advance() {
    WorldState& w = state();
    if (!w.simulator) return;
    for (List<Physics*>::Node* n = instances().first(); n; n = n->next) {
        Physics* object = n->element;
        // Geometry changes only set the mark, so several of them between two steps cost one
        // refresh, made before the simulator uses the bounds.
        if (object->rigidBody && object->boundsDirty) {
            object->rigidBody->kitBody->UpdateBoundingInfo();
            object->boundsDirty = 0;
        }
        object->applyBuoyancy();
        if (object->contactSounds) object->contactSounds->beginStep();
    }

    const int64_t now = w.clock.counter ? w.clock.counter() : 0;
    float frameTime = w.frequency > 0 ? (float)((double)(now - w.lastCounter) / (double)w.frequency)
                                      : w.previousFrameTime;
    // Lets the frame time change by at most a tenth per frame, so one hitch can't throw the bodies
    // about: after 0.030 a measured 0.100 counts as 0.033, and the next frame may reach 0.0363. A
    // previous time of zero is left out because both limits would be zero and hold it there.
    if (w.previousFrameTime != 0.0f) {
        if (frameTime > w.previousFrameTime * 1.1f) frameTime = w.previousFrameTime * 1.1f;
        if (frameTime < w.previousFrameTime * 0.9f) frameTime = w.previousFrameTime * 0.9f;
    }
    w.frameTime = frameTime;
    w.previousFrameTime = frameTime;

    // A frame of 0.02 seconds becomes 0.064 simulated seconds, more than one longest sub-step of
    // 1/30 can cover.
    w.simulator->Advance(frameTime * kTimeScale, kLongestStep, kShortestStep);
    // Read again after the step, so the time the simulator itself takes is not part of the next
    // measurement.
    w.lastCounter = w.clock.counter ? w.clock.counter() : 0;

    for (List<Physics*>::Node* n = instances().first(); n; n = n->next) n->element->update();
}

void Entity::Physics::setGravity(const vec3d& gravity) {
    if (state().simulator) state().simulator->SetGravity(gravity);
}

void Entity::Physics::setMaterial(int index, float friction, float restitution) {
    if (state().simulator) state().simulator->SetMaterial(index, friction, restitution);
}

int Entity::Physics::getFreeBodyCount() { return state().freeRigid; }

PhysicsKit::AnimatedBody* Entity::Physics::takeAnimatedBody() {
    WorldState& w = state();
    // A null result means the pool is used up or there is no world. Unlike takeRigidBody, this
    // hands the body out already active.
    if (w.freeAnimated <= 0) return nullptr;
    PhysicsKit::AnimatedBody* body = (*w.animatedPool)[--w.freeAnimated];
    body->Active(true);
    return body;
}

List<Entity::Physics*>::Node* Entity::Physics::registerInstance(Physics* physics) {
    return instances().pushBack(physics);
}

PhysicsKit::Simulator* Entity::Physics::getSimulator() { return state().simulator; }
float Entity::Physics::getFrameTime() { return state().frameTime; }
int Entity::Physics::getInstanceCount() { return instances().getCount(); }

Entity::Physics::RigidBody* Entity::Physics::takeRigidBody() {
    WorldState& w = state();
    if (!w.simulator || takeableBodyCount() <= 0) return nullptr;
    return (*w.rigidPool)[--w.freeRigid];
}

// Bodies may come back in another order than they left, since the slot at the count is simply
// overwritten. The body must be stripped already and returned once only, or two objects would
// share it. Without a pool, or with a full one, the call does nothing.
void Entity::Physics::returnRigidBody(RigidBody* body) {
    WorldState& w = state();
    if (!w.rigidPool || w.freeRigid >= w.rigidPool->getSize()) return;
    (*w.rigidPool)[w.freeRigid++] = body;
}

void Entity::Physics::returnAnimatedBody(PhysicsKit::AnimatedBody* body) {
    WorldState& w = state();
    if (!w.animatedPool || w.freeAnimated >= w.animatedPool->getSize()) return;
    (*w.animatedPool)[w.freeAnimated++] = body;
}

void Entity::Physics::onCollision(PhysicsKit::CollisionInfo& info) {
    // Only rigid bodies carry a Physics pointer as user data, so the type is tested before the
    // cast. Any other side stays null, which also makes otherEntity null in the record of the
    // opposite side.
    Physics* a = info.typeA == PhysicsKit::kRigidBody
                     ? static_cast<Physics*>(static_cast<PhysicsKit::RigidBody*>(info.bodyA)->GetUserData())
                     : nullptr;
    Physics* b = info.typeB == PhysicsKit::kRigidBody
                     ? static_cast<Physics*>(static_cast<PhysicsKit::RigidBody*>(info.bodyB)->GetUserData())
                     : nullptr;
    Contact contactA{info.bodyContactPointA, info.worldContactPointA, info.relativeVelocity,
                     info.collisionNormal, info.typeA, b ? b->owner : nullptr, info.bodyB};
    Contact contactB{info.bodyContactPointB, info.worldContactPointB, info.relativeVelocity,
                     info.collisionNormal, info.typeB, a ? a->owner : nullptr, info.bodyA};
    // The records live on this stack frame, so a handler may use its contact only during the call.
    // Side b was looked up before a's handler runs, so that handler must leave the other object
    // alive.
    if (a) {
        if (a->contactSounds) a->contactSounds->onContact(contactA);
        if (a->handler) a->handler(a->owner, &contactA);
    }
    if (b) {
        if (b->contactSounds) b->contactSounds->onContact(contactB);
        if (b->handler) b->handler(b->owner, &contactB);
    }
}

bool Entity::Physics::boundTerrainTriangles(vec3d& boxMin, vec3d& boxMax) {
    WorldState& w = state();
    std::vector<Scene::StaticPart>& parts = w.staticParts;
    Scene::staticParts(parts);
    w.staticBounds.clear();
    for (const Scene::StaticPart& part : parts) w.staticBounds.push_back(part.bounds);
    // Lists of different length compare unequal too, so parts that come or go also cause a
    // rebuild. The swap makes the new bounds the reference and keeps the old buffer for the next
    // round.
    if (!std::equal(w.staticBounds.begin(), w.staticBounds.end(), w.treeBounds.begin(), w.treeBounds.end(), sameBox)) {
        w.staticPartTree.build(w.staticBounds);
        w.treeBounds.swap(w.staticBounds);
    }
    // Tested only after the comparison, so that the tree is emptied as well when the last static
    // part goes.
    if (parts.empty()) return false;
    // Starts from a real part rather than from zero, which would stretch the box to the origin.
    boxMin = parts[0].bounds.min;
    boxMax = parts[0].bounds.max;
    for (const Scene::StaticPart& part : parts) {
        boxMin.minimize(part.bounds.min);
        boxMax.maximize(part.bounds.max);
    }
    return true;
}

void Entity::Physics::queryTerrainTriangles(const vec3d& boxMin, const vec3d& boxMax, std::vector<vec3d>& corners) {
    BoundingBox box;
    box.min = boxMin;
    box.max = boxMax;
    box.updateCentre();
    // Captures nothing and gets the output vector through the context pointer instead. Each
    // triangle appends three corners in order; what corners already holds is kept.
    auto sink = [](const vec3d& c0, const vec3d& c1, const vec3d& c2, void* context) {
        auto& out = *static_cast<std::vector<vec3d>*>(context);
        out.push_back(c0);
        out.push_back(c1);
        out.push_back(c2);
    };
    WorldState& w = state();
    w.staticPartTree.query(box, w.nearParts);
    // The indices fit staticParts only as boundTerrainTriangles last left it, so that call has to
    // come first.
    for (int index : w.nearParts) Scene::collectTriangles(w.staticParts[index], box, sink, &corners);
}
