// The kit's bodies on Bullet: compound shapes of box children, mass and inertia, damping,
// sleeping, forces that persist across steps, and the controllers run before each step.
#include "physics/bullet/KitBody.h"

#include "physics/bullet/KitWorld.h"

#include <algorithm>
#include <cmath>

namespace PhysicsKit {

namespace {

// The sleeping parameter scales the speeds below which a body counts as resting: the icons'
// 0.03 gives 0.48 units per second and 0.96 radians per second (an icon is about one unit wide).
// Below both for a quarter of a second of simulated time, a body lets its island fall asleep; Bullet
// puts a whole island (bodies whose bounds touch) to sleep at once, so these must stay above the
// small motions that the solver leaves in a tall pile.
// Below both speeds the motion of a body that touches something is damped away at once. This
// ends the jitter of resting piles, and it is the hold at low speed that Bullet's friction lacks
// (its friction is the same at rest as in sliding): without it an icon on a pile's slope a little
// steeper than the friction allows creeps down at about 0.6 units per second, keeps the whole
// pile awake for seconds and then sets off a small avalanche. A lower limit (it was 0.6 and 0.25
// times the sleeping speeds) let that creep go on: piles of 400 icons then needed up to 8 s of
// simulated time to rest instead of under 4.
constexpr float kLinearSleepPerParameter = 16.0f;
constexpr float kAngularSleepPerParameter = 32.0f;
constexpr float kStillLinearShare = 1.0f;
constexpr float kStillAngularShare = 1.0f;

bool isZero(const vec3d& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

}  // namespace

void sleepingThresholds(float parameter, float& linear, float& angular) {
    const float p = std::max(0.0f, parameter);
    linear = p * kLinearSleepPerParameter;
    angular = p * kAngularSleepPerParameter;
}

void stillThresholds(float parameter, float& linear, float& angular) {
    sleepingThresholds(parameter, linear, angular);
    linear *= kStillLinearShare;
    angular *= kStillAngularShare;
}

float bulletDamping(float perStep) {
    if (!(perStep > 0.0f)) return 0.0f;
    if (perStep >= 1.0f) return 1.0f;
    return 1.0f - std::pow(1.0f - perStep, 1.0f / kDampingStep);
}

// ---- Geometry ----

Geometry::~Geometry() { delete shape; }

int Geometry::childIndex() const {
    btCompoundShape* compound = body->compound;
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (compound->getChildShape(i) == shape) return i;
    return -1;
}

void Geometry::SetBoxSize(const vec3d& value) {
    size = value;
    // Only a rigid body's owner refreshes its bounds before the next step.
    sizePending = true;
    if (!body->collidesThroughBox() || body->type != kRigidBody) applySize();
}

void Geometry::applySize() {
    sizePending = false;
    const btVector3 half(std::max(0.0f, size.x) * 0.5f, std::max(0.0f, size.y) * 0.5f,
                         std::max(0.0f, size.z) * 0.5f);
    // As btBoxShape's constructor does it: the rounding margin lies inside the box, at most a
    // tenth of its smallest half extent.
    shape->setMargin(CONVEX_DISTANCE_MARGIN);
    shape->setSafeMargin(half);
    const btScalar margin = shape->getMargin();
    shape->setImplicitShapeDimensions(half - btVector3(margin, margin, margin));
}

bool Geometry::GetBoxSize(vec3d& value) const {
    value = size;
    return true;
}

void Geometry::SetTransform(const Transform& t) {
    const int index = childIndex();
    if (index < 0) return;
    body->compound->updateChildTransform(index, btTransform(toBullet(t.rot), toBullet(t.pos)), false);
    body->chooseShape();
}

Transform Geometry::GetTransform() const {
    Transform t{Rotation::identity(), vec3d()};
    const int index = childIndex();
    if (index < 0) return t;
    const btTransform& b = body->compound->getChildTransform(index);
    t.rot = fromBullet(b.getBasis());
    t.pos = fromBullet(b.getOrigin());
    return t;
}

// ---- Body ----

Body::Body(Simulator* simulator, BodyType type, float mass) : simulator(simulator), type(type) {
    compound = new KitCompound();
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound,
                                                  mass > 0.0f ? btVector3(1, 1, 1) : btVector3(0, 0, 0));
    body = new btRigidBody(info);
    body->setUserPointer(this);
}

Body::~Body() {
    body->setCollisionShape(compound);
    while (compound->getNumChildShapes() > 0) {
        auto* geometry = static_cast<Geometry*>(compound->getChildShape(0)->getUserPointer());
        compound->removeChildShapeByIndex(0);
        delete geometry;
    }
    delete body;
    delete compound;
}

void Body::Active(bool active) {
    if (active == inWorld) return;
    inWorld = active;
    if (active)
        simulator->addToWorld(this);
    else
        simulator->removeFromWorld(this);
    onActivate(active);
}

Geometry* Body::AddGeometry() {
    Geometry* geometry = new Geometry();
    geometry->body = this;
    geometry->shape = new btBoxShape(btVector3(0.5f, 0.5f, 0.5f));
    geometry->shape->setUserPointer(geometry);
    compound->addChildShape(btTransform::getIdentity(), geometry->shape);
    if (compound->getNumChildShapes() == 1) simulator->applyMaterial(this);
    chooseShape();
    wake();
    return geometry;
}

void Body::RemoveGeometry(Geometry* geometry) {
    if (!geometry || geometry->body != this) return;
    const int index = geometry->childIndex();
    if (index >= 0) compound->removeChildShapeByIndex(index);
    compound->recalculateLocalAabb();
    // Before the box goes: the body may be colliding through it.
    chooseShape();
    delete geometry;
    wake();
}

void Body::chooseShape() {
    btCollisionShape* shape = compound;
    if (compound->getNumChildShapes() == 1) {
        const btTransform& t = compound->getChildTransform(0);
        if (t.getOrigin().isZero() && t.getBasis() == btMatrix3x3::getIdentity()) shape = compound->getChildShape(0);
    }
    if (shape == body->getCollisionShape()) return;
    // The compound's children always carry their sizes.
    if (shape == compound)
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            auto* geometry = static_cast<Geometry*>(compound->getChildShape(i)->getUserPointer());
            if (geometry && geometry->sizePending) geometry->applySize();
        }
    body->setCollisionShape(shape);
    if (!inWorld || !body->getBroadphaseHandle()) return;
    btDiscreteDynamicsWorld& world = simulator->world()->dynamics;
    world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(body->getBroadphaseHandle(),
                                                                          world.getDispatcher());
    world.updateSingleAabb(body);
}

bool Body::collidesThroughBox() const { return body->getCollisionShape() != compound; }

Geometry* Body::geometryAt(int child) const {
    if (collidesThroughBox()) child = 0;
    if (child < 0 || child >= compound->getNumChildShapes()) return nullptr;
    return static_cast<Geometry*>(compound->getChildShape(child)->getUserPointer());
}

void Body::BeginIterateGeometry() { iterateIndex = 0; }

Geometry* Body::GetNextGeometry() {
    if (iterateIndex >= compound->getNumChildShapes()) return nullptr;
    return static_cast<Geometry*>(compound->getChildShape(iterateIndex++)->getUserPointer());
}

void Body::UpdateBoundingInfo() {
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        auto* geometry = static_cast<Geometry*>(compound->getChildShape(i)->getUserPointer());
        if (geometry && geometry->sizePending) geometry->applySize();
    }
    compound->recalculateLocalAabb();
    if (!inWorld) return;
    simulator->world()->dynamics.updateSingleAabb(body);
    wake();
}

void Body::wake() {
    // A static body stays asleep: Bullet never puts an awake one back to sleep, and an awake wall
    // would have its contacts with every resting body computed at each step.
    if (inWorld && type == kRigidBody) body->activate(true);
}

Transform Body::GetTransform() const {
    const btTransform& t = body->getWorldTransform();
    return Transform{fromBullet(t.getBasis()), fromBullet(t.getOrigin())};
}

vec3d Body::GetPos() const { return fromBullet(body->getWorldTransform().getOrigin()); }

Rotation Body::GetRotationM3() const { return fromBullet(body->getWorldTransform().getBasis()); }

// ---- RigidBody ----

RigidBody::RigidBody(Simulator* simulator) : Body(simulator, kRigidBody, 1.0f) {
    updateMassProps();
    updateSleepingThresholds();
}

RigidBody::~RigidBody() {
    while (controllers) {
        RigidBodyController* next = controllers->next;
        delete controllers;
        controllers = next;
    }
}

void RigidBody::onActivate(bool active) {
    if (!active) return;
    // A body that left the world asleep comes back awake (or kept awake).
    body->forceActivationState(keepAwake ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body->setDeactivationTime(0);
}

void RigidBody::updateMassProps() {
    body->setMassProps(mass, toBullet(inertia));
    body->updateInertiaTensor();
}

void RigidBody::SetMass(float value) {
    mass = std::max(0.0f, value);
    updateMassProps();
}

void RigidBody::SetInertiaTensor(const vec3d& diagonal) {
    inertia = diagonal;
    updateMassProps();
}

void RigidBody::SetLinearDamping(float value) {
    linearDamping = value;
    body->setDamping(bulletDamping(linearDamping), bulletDamping(angularDamping));
}

void RigidBody::SetAngularDamping(float value) {
    angularDamping = value;
    body->setDamping(bulletDamping(linearDamping), bulletDamping(angularDamping));
}

void RigidBody::updateSleepingThresholds() {
    float linear, angular;
    sleepingThresholds(sleepingParameter, linear, angular);
    body->setSleepingThresholds(linear, angular);
    stillThresholds(sleepingParameter, stillLinear, stillAngular);
}

void RigidBody::SetSleepingParameter(float value) {
    sleepingParameter = value;
    updateSleepingThresholds();
}

void RigidBody::WakeUp() {
    if (inWorld) body->activate(true);
}

void RigidBody::KeepAwake(bool keep) {
    keepAwake = keep;
    if (!inWorld) return;
    body->forceActivationState(keep ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body->setDeactivationTime(0);
}

void RigidBody::SetPos(const vec3d& position) {
    btTransform t = body->getWorldTransform();
    t.setOrigin(toBullet(position));
    body->setWorldTransform(t);
    body->setInterpolationWorldTransform(t);
    WakeUp();
}

void RigidBody::SetRotation(const Rotation& rotation) {
    btTransform t = body->getWorldTransform();
    t.setBasis(toBullet(rotation));
    body->setWorldTransform(t);
    body->setInterpolationWorldTransform(t);
    body->updateInertiaTensor();
    WakeUp();
}

void RigidBody::SetVelocity(const vec3d& velocity) {
    body->setLinearVelocity(toBullet(velocity));
    WakeUp();
}

vec3d RigidBody::GetVelocity() const { return fromBullet(body->getLinearVelocity()); }

vec3d RigidBody::GetAngularVelocity() const { return fromBullet(body->getAngularVelocity()); }

void RigidBody::SetAngularMomentum(const vec3d& momentum) {
    body->setAngularVelocity(body->getInvInertiaTensorWorld() * toBullet(momentum));
    WakeUp();
}

void RigidBody::SetForce(const vec3d& value) {
    const bool changed = !(value.x == force.x && value.y == force.y && value.z == force.z);
    force = value;
    if (changed && !isZero(value)) WakeUp();
}

void RigidBody::SetTorque(const vec3d& value) {
    const bool changed = !(value.x == torque.x && value.y == torque.y && value.z == torque.z);
    torque = value;
    if (changed && !isZero(value)) WakeUp();
}

bool RigidBody::IsIdle() const {
    return !inWorld || body->getActivationState() == ISLAND_SLEEPING;
}

RigidBodyController* RigidBody::AddController(ControllerCallback* callback, int /*period*/) {
    auto* controller = new RigidBodyController(this, callback);
    RigidBodyController** end = &controllers;
    while (*end) end = &(*end)->next;
    *end = controller;
    return controller;
}

void RigidBody::beginStep(float timeStep) {
    // Only a body that something held up in the step before: free flight, and a fall along a
    // wall or away from a ceiling, are never damped.
    if ((stillLinear > 0.0f || stillAngular > 0.0f) && heldStep + 1 >= simulator->getSubStepCount())
        applyStillDamping(*body, stillLinear, stillAngular);
    vec3d totalForce = force;
    vec3d totalTorque = torque;
    for (RigidBodyController* c = controllers; c; c = c->next) {
        if (c->callback) c->callback->RigidBodyControllerCallback(c, timeStep);
        totalForce += c->force;
        totalTorque += c->torque;
    }
    // The world has applied gravity alone; only extra forces need the totals rebuilt.
    if (isZero(totalForce) && isZero(totalTorque)) {
        if (!appliedForces) return;
        appliedForces = false;
        body->clearForces();
        body->applyGravity();
        return;
    }
    appliedForces = true;
    body->clearForces();
    body->applyGravity();
    body->applyCentralForce(toBullet(totalForce));
    body->applyTorque(toBullet(totalTorque));
}

// ---- AnimatedBody ----

AnimatedBody::AnimatedBody(Simulator* simulator) : Body(simulator, kAnimatedBody, 0.0f) {}

void AnimatedBody::onActivate(bool) {}

void AnimatedBody::SetPos(const vec3d& position) {
    btTransform t = body->getWorldTransform();
    t.setOrigin(toBullet(position));
    body->setWorldTransform(t);
    if (inWorld) simulator->world()->dynamics.updateSingleAabb(body);
}

void AnimatedBody::SetRotation(const Rotation& rotation) {
    btTransform t = body->getWorldTransform();
    t.setBasis(toBullet(rotation));
    body->setWorldTransform(t);
    if (inWorld) simulator->world()->dynamics.updateSingleAabb(body);
}

}  // namespace PhysicsKit
