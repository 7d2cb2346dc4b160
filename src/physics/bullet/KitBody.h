// Bullet adapter, the kit's bodies: rigid bodies that the simulation moves, animated bodies that
// only the program moves (the room's walls), the box geometries both carry, and the controllers
// that add a force and a torque to a rigid body at every simulation step.
//
// Every body keeps a compound shape; each geometry is one box child of it, so geometries can be
// added, removed, resized and moved while the body lives. A body whose one box sits at its origin
// collides through that box alone (Bullet's compound algorithms cost a good share of a settling
// pile's step). Bullet's headers stay in the .cpp files.
#pragma once

#include "physics/bullet/PhysicsKit.h"

class btRigidBody;
class btCompoundShape;
class btBoxShape;

namespace PhysicsKit {

class Simulator;
class Body;
class RigidBodyController;

// One box of a body, placed in the body's frame.
class Geometry {
public:
    // Full extents along the box's own axes. The body's bounds follow at UpdateBoundingInfo; a
    // rigid body colliding through this box alone takes the new size only then, so its shape
    // and the bounds Bullet's broad phase holds stay alike.
    void SetBoxSize(const vec3d& size);
    // False for a geometry that is not a box (every geometry of this kit is one).
    bool GetBoxSize(vec3d& size) const;
    // The placement in the body's frame.
    void SetTransform(const Transform& transform);
    Transform GetTransform() const;

    void SetMaterialIndex(int index) { materialIndex = index; }
    int GetMaterialIndex() const { return materialIndex; }
    void SetUserData(void* data) { userData = data; }
    void* GetUserData() const { return userData; }

    Body* getBody() const { return body; }

private:
    friend class Body;
    Geometry() = default;
    ~Geometry();
    int childIndex() const;
    void applySize();

    Body* body = nullptr;
    btBoxShape* shape = nullptr;
    vec3d size{1.0f, 1.0f, 1.0f};
    // A new size waiting for UpdateBoundingInfo (see SetBoxSize).
    bool sizePending = false;
    int materialIndex = 0;
    void* userData = nullptr;
};

// What rigid and animated bodies share: the geometries, the pose, taking part in the simulation.
class Body {
public:
    // Inactive bodies are left out of the simulation (and out of every contact); activating a
    // body wakes it.
    void Active(bool active);
    bool IsActive() const { return inWorld; }

    // A new box of size 1 at the body's origin; stays attached until removed.
    Geometry* AddGeometry();
    void RemoveGeometry(Geometry* geometry);
    void BeginIterateGeometry();
    Geometry* GetNextGeometry();
    // Makes the body's bounds follow its geometries after they were resized or moved.
    void UpdateBoundingInfo();

    Transform GetTransform() const;
    vec3d GetPos() const;
    Rotation GetRotationM3() const;

    void SetUserData(void* data) { userData = data; }
    void* GetUserData() const { return userData; }
    void SetCollisionID(int id) { collisionId = id; }
    int GetCollisionID() const { return collisionId; }

    btRigidBody* bullet() const { return body; }
    Simulator* getSimulator() const { return simulator; }
    BodyType getType() const { return type; }
    // The geometry a contact names by Bullet's child index (-1 when the body collides through
    // its single box); null when there is none.
    Geometry* geometryAt(int child) const;

protected:
    Body(Simulator* simulator, BodyType type, float mass);
    virtual ~Body();
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    virtual void onActivate(bool active) = 0;
    void wake();
    // Collides through the single box when there is exactly one at the body's origin, else
    // through the compound; a change drops the pairs Bullet built for the old shape.
    void chooseShape();
    bool collidesThroughBox() const;

    friend class Simulator;
    friend class Geometry;

    Simulator* simulator;
    BodyType type;
    btCompoundShape* compound = nullptr;
    btRigidBody* body = nullptr;
    bool inWorld = false;
    int iterateIndex = 0;
    int collisionId = 0;
    void* userData = nullptr;
};

// A body that the simulation moves: mass, inertia, damping, forces and controllers.
class RigidBody : public Body {
public:
    void SetMass(float mass);
    float GetMass() const { return mass; }
    // The diagonal of the body-space inertia tensor.
    void SetInertiaTensor(const vec3d& diagonal);

    // The share of the velocity (angular velocity) lost per step of 1/75 simulated second;
    // 1 and more stop the motion at once. The getters answer the value as it was set.
    void SetLinearDamping(float damping);
    float GetLinearDamping() const { return linearDamping; }
    void SetAngularDamping(float damping);
    float GetAngularDamping() const { return angularDamping; }
    // How easily the body falls asleep: the speeds below which it counts as resting grow with
    // the value; 0 keeps it awake for good (and undamped). See the .cpp for the thresholds.
    void SetSleepingParameter(float value);
    float GetSleepingParameter() const { return sleepingParameter; }

    // Every setter of the pose, the velocity or a force wakes the body.
    void SetPos(const vec3d& position);
    void SetRotation(const Rotation& rotation);
    void SetVelocity(const vec3d& velocity);
    vec3d GetVelocity() const;
    vec3d GetAngularVelocity() const;
    void SetAngularMomentum(const vec3d& momentum);

    // A force at the centre of mass and a torque that stay applied at every step until set again.
    void SetForce(const vec3d& force);
    vec3d GetForce() const { return force; }
    void SetTorque(const vec3d& torque);
    vec3d GetTorque() const { return torque; }

    // True while the body sleeps (it rests and is not simulated until something wakes it).
    bool IsIdle() const;
    void WakeUp();
    // While kept awake the body never falls asleep (a spring pulls it).
    void KeepAwake(bool keep);

    // A controller whose callback runs at every step of this body while it is awake. Period 0
    // (every step) is the only period this kit knows. The controllers live with the body.
    RigidBodyController* AddController(class ControllerCallback* callback, int period);

    // Runs the controllers and applies the forces; called by the simulator before each step.
    void beginStep(float timeStep);

private:
    friend class Simulator;
    RigidBody(Simulator* simulator);
    ~RigidBody() override;
    void onActivate(bool active) override;
    void updateMassProps();
    void updateSleepingThresholds();

    float mass = 1.0f;
    vec3d inertia{1.0f, 1.0f, 1.0f};
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    float sleepingParameter = 0.03f;
    float stillLinear = 0.0f;
    float stillAngular = 0.0f;
    long long heldStep = -2;  // the last sub-step in which something held the body up
    bool keepAwake = false;
    bool appliedForces = false;
    vec3d force;
    vec3d torque;
    RigidBodyController* controllers = nullptr;  // singly linked, in the order added
    int activeIndex = -1;                        // place in the simulator's list of active bodies
};

// A body that only the program moves; the simulation treats it as fixed.
class AnimatedBody : public Body {
public:
    void SetPos(const vec3d& position);
    void SetRotation(const Rotation& rotation);

private:
    friend class Simulator;
    AnimatedBody(Simulator* simulator);
    void onActivate(bool active) override;
};

// The program's side of a controller: called once per step with the controller of the body.
class ControllerCallback {
public:
    virtual ~ControllerCallback() = default;
    virtual void RigidBodyControllerCallback(RigidBodyController* controller, float timeStep) = 0;
};

// Adds a force and a torque to its rigid body at every step; the callback sets them.
class RigidBodyController {
public:
    RigidBody* GetRigidBody() const { return body; }
    void SetControllerForce(const vec3d& value) { force = value; }
    void SetControllerTorque(const vec3d& value) { torque = value; }
    vec3d GetControllerForce() const { return force; }
    vec3d GetControllerTorque() const { return torque; }

private:
    friend class RigidBody;
    RigidBodyController(RigidBody* body, ControllerCallback* callback)
        : body(body), callback(callback) {}

    RigidBody* body;
    ControllerCallback* callback;
    vec3d force;
    vec3d torque;
    RigidBodyController* next = nullptr;
};

}  // namespace PhysicsKit
