// Controllers add a force and a torque to a rigid body at every simulation step; the body sums
// those of its list. The spring pulls a point fixed on the body towards a target point that
// lives in the frame of a matrix owned by the caller (grabbing moves that matrix with the cursor).
#pragma once

#include "base/List.h"
#include "base/matrix4d.h"
#include "base/vec3d.h"
#include "physics/EntityPhysics.h"

class Entity::Physics::Controller {
public:
    Controller() = default;
    virtual ~Controller() = default;

    // Sets force and torque (world space) for the step of the given body.
    virtual void compute(PhysicsKit::RigidBody* body) = 0;
    // The body this controller was listed on is going back to the pool without it.
    virtual void detach() {}

    vec3d force;
    vec3d torque;
};

class Entity::Physics::Spring : public Entity::Physics::Controller {
public:
    // Use Entity::Physics::createSpring.
    Spring(Physics* physics, const matrix4d* frame);
    // Takes the spring off its body's list while the body is still the object's.
    ~Spring() override;
    Spring(const Spring&) = delete;
    Spring& operator=(const Spring&) = delete;

    void setTorqueEnabled(int value) { torqueEnabled = value; }
    void setRestLength(float value) { restLength = value; }
    void setStiffness(float value) { stiffness = value; }
    void setDamping(float value) { damping = value; }
    void setBodyAnchor(const vec3d& value) { bodyAnchor = value; }
    void setTarget(const vec3d& value) { target = value; }
    void setEnabled(int value) { enabled = value; }

    void compute(PhysicsKit::RigidBody* body) override;
    void detach() override;

    int enabled = 1;
    Physics* physics;
    List<Controller*>::Node* node = nullptr;
    PhysicsKit::RigidBody* kitBody = nullptr;
    const matrix4d* frame;
    vec3d bodyAnchor;  // in the body's own coordinates
    vec3d target;      // in the frame's coordinates
    float restLength = 1.0f;
    float stiffness = 1.0f;
    float damping = 0.0f;
    int torqueEnabled = 1;
};
