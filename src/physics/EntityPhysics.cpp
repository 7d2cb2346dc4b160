// One entity's rigid body: taking it from the pool with the entity's boxes, the per-body
// operations, the per-frame pose copy, and giving the body back clean.
#include "physics/EntityPhysics.h"

#include "base/BoundingBox.h"
#include "base/OrientedBox.h"
#include "physics/CollisionBody.h"
#include "physics/bullet/KitSimulator.h"
#include "physics/Spring.h"

namespace {

// Ties one entity to one pooled kit body. Construction takes a body, places it, attaches
// geometries and derives the inertia from their bounds; update copies the pose back to the entity
// after a step; destruction strips the body and gives it back. Rotations are transposed on the way
// into the kit, so rows here become columns there. An object that got no body stays inert, and
// calls that would reach the kit skip it.
PhysicsKit::Rotation rotationFromRows(const matrix4d& m) {
    PhysicsKit::Rotation r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[j][i] = m.m[i][j];
    return r;
}

// Forgets the program's geometry of each kit geometry on the body and removes them all.
void removeGeometries(PhysicsKit::Body* body) {
    // Detaching takes a pass of its own ahead of the removal, while the kit geometries still
    // exist, so that shapes whose list outlives the body keep no pointer to them.
    body->BeginIterateGeometry();
    while (PhysicsKit::Geometry* g = body->GetNextGeometry()) {
        if (auto* geometry = static_cast<Entity::CollisionBody::Geometry*>(g->GetUserData()))
            geometry->detach();
    }
    body->BeginIterateGeometry();
    while (PhysicsKit::Geometry* g = body->GetNextGeometry()) {
        body->RemoveGeometry(g);
        // Removal changes the list being walked, so the walk starts over each time and ends once
        // no first geometry is found.
        body->BeginIterateGeometry();
    }
}

}  // namespace

Entity::Physics::Physics(Entity* entity, float mass, CollisionBody* shapes, const matrix4d* pose) : owner(entity) {
    rigidBody = takeRigidBody();
    // With the pool empty the object is not registered either, so node stays null and the world's
    // step never visits it.
    if (!rigidBody) return;
    PhysicsKit::RigidBody* kit = rigidBody->kitBody;
    if (pose) setTransform(*pose);
    kit->Active(true);
    node = registerInstance(this);
    // Has to come before setBoxInertia, which reads the mass back from the body.
    setMass(mass);

    // Declared outside the condition so that the fallback box lives until the loop below has
    // attached and measured it.
    CollisionBody temporary;
    if (!shapes || shapes->geometries.getCount() == 0) {
        CollisionBody::addBox(&temporary, owner);
        shapes = &temporary;
    }
    // Gathers the union of the shapes' aligned bounds in the body's frame: boxes reaching from -1
    // to 1 and from 1 to 3 along x give one from -1 to 3. The inertia is that of this single box,
    // not a sum over the shapes.
    BoundingBox inertiaBox;
    for (List<CollisionBody::Geometry*>::Node* n = shapes->geometries.first(); n; n = n->next) {
        CollisionBody::Geometry* geometry = n->element;
        geometry->attach(kit->AddGeometry(), kit, nullptr, this);
        geometry->update();
        // The geometry's update marks the bounds for a refresh; the one call after the loop covers
        // all the shapes, so the mark is dropped.
        boundsDirty = 0;
        OrientedBox box;
        geometry->getOrientedBox(box);
        BoundingBox aligned(box);
        inertiaBox.min.minimize(aligned.min);
        inertiaBox.max.maximize(aligned.max);
    }
    inertiaBox.updateCentre();
    kit->UpdateBoundingInfo();
    setBoxInertia(inertiaBox);
    // The contact callback finds this object through the user data.
    kit->SetUserData(this);
    // A temporary box goes with this scope; its kit geometry stays on the body without it.
}

Entity::Physics::~Physics() {
    delete contactSounds;
    contactSounds = nullptr;
    if (node) {
        node->remove(false);
        node = nullptr;
    }
    if (!rigidBody) return;
    // Kept aside because releaseBody sets rigidBody to null, and the wrapper must be clean before
    // it enters the pool.
    RigidBody* wrapper = rigidBody;
    releaseBody();
    returnRigidBody(wrapper);
}

// Strips the body but doesn't put it back in the pool: the destructor and freeWorld do that
// themselves with a wrapper pointer saved beforehand. A second call finds no body and returns.
void Entity::Physics::releaseBody() {
    if (!rigidBody) return;
    PhysicsKit::RigidBody* kit = rigidBody->kitBody;
    kit->Active(false);
    kit->SetVelocity(vec3d());
    kit->SetAngularMomentum(vec3d());
    kit->SetForce(vec3d());
    kit->SetTorque(vec3d());
    removeGeometries(kit);
    // Controllers still listed (an entity destroyed while a spring pulls it) must neither pull
    // the body's next owner nor reach back into this object.
    for (List<Controller*>::Node* n = rigidBody->controllers.first(); n; n = n->next)
        n->element->detach();
    rigidBody->controllers.clear(false);
    kit->KeepAwake(false);
    kit->SetUserData(nullptr);
    rigidBody = nullptr;
}

void Entity::Physics::update() {
    if (!rigidBody) return;
    // Runs ahead of the idle test so that the sounds go on being updated while the body rests.
    if (contactSounds) contactSounds->update();
    PhysicsKit::RigidBody* kit = rigidBody->kitBody;
    if (kit->IsIdle()) {
        // A resting body's entity leaves the meadow's near list; its transform stays as it is.
        if (owner->nearNode && Entity::sceneryHooks().leaveNearList) Entity::sceneryHooks().leaveNearList(*owner);
        return;
    }
    const PhysicsKit::Transform t = kit->GetTransform();
    owner->world.fromPhysics(t.rot.m, t.pos);
    // The matrix has just been rebuilt from the kit's pose, which knows no scale, so the scale is
    // applied anew on each copy.
    if (scale.x != 1.0f || scale.y != 1.0f || scale.z != 1.0f) owner->world.scale(scale);
    owner->update();
    // Force and torque are meant for one frame; clearing them after the step keeps them out of the
    // next.
    kit->SetForce(vec3d());
    kit->SetTorque(vec3d());
}

void Entity::Physics::applyBuoyancy() {
    if (!rigidBody) return;
    // No water areas exist, so nothing is added to what the body carries.
    PhysicsKit::RigidBody* kit = rigidBody->kitBody;
    const vec3d force = kit->GetForce();
    const vec3d torque = kit->GetTorque();
    kit->SetForce(force);
    kit->SetTorque(torque);
}

PhysicsKit::RigidBody* Entity::Physics::getKitBody() const {
    return rigidBody ? rigidBody->kitBody : nullptr;
}

void Entity::Physics::setTransform(const matrix4d& m) {
    if (!rigidBody) return;
    rigidBody->kitBody->SetRotation(rotationFromRows(m));
    rigidBody->kitBody->SetPos(vec3d(m.m[3][0], m.m[3][1], m.m[3][2]));
}

const matrix4d& Entity::Physics::getTransform() const {
    static matrix4d shared;
    shared.setIdentity();
    if (rigidBody) {
        const PhysicsKit::Transform t = rigidBody->kitBody->GetTransform();
        shared.fromPhysics(t.rot.m, t.pos);
    }
    return shared;
}

void Entity::Physics::setPosition(const vec3d& position) {
    if (rigidBody) rigidBody->kitBody->SetPos(position);
}

void Entity::Physics::setRotation(const matrix4d& rotation) {
    if (rigidBody) rigidBody->kitBody->SetRotation(rotationFromRows(rotation));
}

void Entity::Physics::setVelocity(const vec3d& velocity) {
    if (rigidBody) rigidBody->kitBody->SetVelocity(velocity);
}

void Entity::Physics::setAngularMomentum(const vec3d& momentum) {
    if (rigidBody) rigidBody->kitBody->SetAngularMomentum(momentum);
}

bool Entity::Physics::isIdle() const { return !rigidBody || rigidBody->kitBody->IsIdle(); }

void Entity::Physics::setMass(float mass) {
    if (rigidBody) rigidBody->kitBody->SetMass(mass);
}

float Entity::Physics::getMass() const { return rigidBody ? rigidBody->kitBody->GetMass() : 0.0f; }

void Entity::Physics::setBoxInertia(const BoundingBox& box) {
    if (!rigidBody) return;
    PhysicsKit::RigidBody* kit = rigidBody->kitBody;
    // Uses the mass the body has at this moment.
    kit->SetInertiaTensor(PhysicsKit::boxInertiaTensor(box.getWidth(), box.getHeight(),
                                                       box.getDepth(), kit->GetMass()));
}

void Entity::Physics::setSleepingParameter(float value) {
    if (rigidBody) rigidBody->kitBody->SetSleepingParameter(value);
}

void Entity::Physics::setLinearDamping(float value) {
    if (rigidBody) rigidBody->kitBody->SetLinearDamping(value);
}

float Entity::Physics::getLinearDamping() const {
    return rigidBody ? rigidBody->kitBody->GetLinearDamping() : 0.0f;
}

void Entity::Physics::setAngularDamping(float value) {
    if (rigidBody) rigidBody->kitBody->SetAngularDamping(value);
}

float Entity::Physics::getAngularDamping() const {
    return rigidBody ? rigidBody->kitBody->GetAngularDamping() : 0.0f;
}

void Entity::Physics::setContactSounds(ContactListener* sounds) {
    // Setting the current listener again must not delete it and then keep the dead pointer.
    if (sounds == contactSounds) return;
    delete contactSounds;
    contactSounds = sounds;
}

Entity::Physics::Spring* Entity::Physics::createSpring(const matrix4d* frame) {
    return new Spring(this, frame);
}

Entity::Physics::StaticBody* Entity::Physics::createStaticBody(CollisionBody* shapes) {
    // With no animated body left the wall is still returned, holding null, and its methods check
    // for that. The caller owns the wall.
    StaticBody* wall = new StaticBody(takeAnimatedBody());
    if (!wall->body || !shapes) return wall;
    for (List<CollisionBody::Geometry*>::Node* n = shapes->geometries.first(); n; n = n->next) {
        // There is no owner whose bounds could be marked for a refresh, hence the explicit update
        // of the bounds after the loop.
        n->element->attach(wall->body->AddGeometry(), nullptr, wall->body, nullptr);
        n->element->update();
    }
    wall->body->UpdateBoundingInfo();
    return wall;
}

Entity::Physics::StaticBody::~StaticBody() {
    if (!body) return;
    // Goes back inactive and without geometries, as the pool's next taker expects; taking it
    // activates it again.
    body->Active(false);
    removeGeometries(body);
    Physics::returnAnimatedBody(body);
    body = nullptr;
}

void Entity::Physics::StaticBody::setPosition(const vec3d& position) {
    if (body) body->SetPos(position);
}
