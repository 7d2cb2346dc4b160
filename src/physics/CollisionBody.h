// Collision shapes of an entity or a wall: a list of box geometries, each placed in the body's
// frame. The list owns its geometries; physics objects and static bodies only attach them to
// their kit bodies, and an attached geometry passes later changes (size, placement) on.
#pragma once

#include "base/List.h"
#include "base/OrientedBox.h"
#include "base/matrix4d.h"
#include "physics/EntityPhysics.h"

namespace PhysicsKit {
class Geometry;
class RigidBody;
class AnimatedBody;
}

class Entity::CollisionBody {
public:
    class Geometry;
    class Box;

    CollisionBody() = default;
    ~CollisionBody() { clear(); }
    CollisionBody(const CollisionBody&) = delete;
    CollisionBody& operator=(const CollisionBody&) = delete;

    // Deletes every geometry.
    void clear() { geometries.clear(true); }

    // A box fitted to the entity's bounds (centred on them, unrotated), appended to the list.
    static Box* addBox(CollisionBody* shapes, Entity* entity);
    // A box of the given full size at the position, rotated by the angles (degrees), appended.
    static Box* addBox(CollisionBody* shapes, float sizeX, float sizeY, float sizeZ,
                       float positionX, float positionY, float positionZ, float angleX,
                       float angleY, float angleZ);

    List<Geometry*> geometries;
};

class Entity::CollisionBody::Geometry {
public:
    Geometry() = default;
    // A geometry deleted while attached leaves its kit geometry on the body (the body removes
    // it when it goes), without a way back to this object.
    virtual ~Geometry();
    Geometry(const Geometry&) = delete;
    Geometry& operator=(const Geometry&) = delete;

    // Centre = the local position, axes = the local rotation rows.
    virtual void getOrientedBox(OrientedBox& box) const;
    // Passes the local placement on to the kit geometry, when attached, and marks the owner's
    // bounds for a refresh.
    virtual void update();
    // Debug drawing of the geometry where its body carries it.
    virtual void render() = 0;

    // Attaching makes a kit geometry on the body; detaching forgets it (the body removed it).
    void attach(PhysicsKit::Geometry* geometry, PhysicsKit::RigidBody* rigid,
                PhysicsKit::AnimatedBody* animated, Physics* physicsOwner);
    void detach();

    // The placement in the body's frame (rotation rows and position row).
    matrix4d local;
    PhysicsKit::Geometry* kitGeometry = nullptr;
    PhysicsKit::RigidBody* kitRigidBody = nullptr;
    PhysicsKit::AnimatedBody* kitAnimatedBody = nullptr;
    Physics* owner = nullptr;
};

class Entity::CollisionBody::Box : public Geometry {
public:
    // Draws a box given its world matrix and half sizes; the render layer sets it.
    using DebugDraw = void (*)(const matrix4d& world, const vec3d& halfSize);
    static void setDebugDraw(DebugDraw draw);

    // Stores the full size only; the caller then calls update.
    void setSize(const vec3d& value) { size = value; }
    const vec3d& getSize() const { return size; }

    void getOrientedBox(OrientedBox& box) const override;
    void update() override;
    void render() override;

    vec3d size{1.0f, 1.0f, 1.0f};
};
