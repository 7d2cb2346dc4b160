// The damped spring between a point on a body and a target in a caller's frame, and its place
// in the body's list of controllers.
#include "physics/Spring.h"

#include "physics/bullet/KitBody.h"

#include <cmath>

Entity::Physics::Spring::Spring(Physics* physics, const matrix4d* frame)
    : physics(physics), frame(frame) {
    if (physics && physics->rigidBody) {
        node = physics->rigidBody->controllers.pushBack(this);
        kitBody = physics->rigidBody->kitBody;
        // A pulled body must follow its target even when it rested before.
        kitBody->KeepAwake(true);
    }
}

Entity::Physics::Spring::~Spring() {
    if (!node || !physics || !physics->rigidBody) return;
    List<Controller*>& list = physics->rigidBody->controllers;
    node->remove(false);
    node = nullptr;
    if (list.getCount() == 0) kitBody->KeepAwake(false);
}

void Entity::Physics::Spring::detach() {
    node = nullptr;
    physics = nullptr;
    kitBody = nullptr;
}

void Entity::Physics::Spring::compute(PhysicsKit::RigidBody* body) {
    if (!enabled || !body) return;
    const PhysicsKit::Rotation rotation = body->GetRotationM3();
    const vec3d p = body->GetPos();
    const vec3d v = body->GetVelocity();
    const vec3d a = rotation.column(0) * bodyAnchor.x + rotation.column(1) * bodyAnchor.y +
                    rotation.column(2) * bodyAnchor.z + p;
    vec3d t;
    if (frame) {
        const matrix4d& f = *frame;
        t = vec3d(f.m[0][0], f.m[0][1], f.m[0][2]) * target.x +
            vec3d(f.m[1][0], f.m[1][1], f.m[1][2]) * target.y +
            vec3d(f.m[2][0], f.m[2][1], f.m[2][2]) * target.z +
            vec3d(f.m[3][0], f.m[3][1], f.m[3][2]);
    } else {
        t = target;
    }
    const vec3d d = t - a;
    const float q = d.dot(d);
    vec3d direction;
    float length = 0.0f;
    if (q >= 1e-6f && std::sqrt(q) != 0.0f) {
        length = std::sqrt(q);
        direction = d * (1.0f / length);
    }
    force = direction * ((length - restLength) * stiffness) - v * damping;
    // With torque off the spring adds none (not a stale torque from before it was switched off).
    torque = torqueEnabled ? (a - p).cross(force) : vec3d();
}
