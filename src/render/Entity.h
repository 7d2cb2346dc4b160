// The base of the movable objects of the scene (the desktop icons and the wastebasket): the
// local-to-world transform, the local bounds and the optional rigid body.
//
// This header holds the members that the physics glue (src/physics) relies on; the entity module
// fills in the rest around them (mesh parts, the world-space oriented box and the octree cells,
// the shadow, drawing) and defines the member functions in src/render/Entity.cpp.
#pragma once

#include "base/BoundingBox.h"
#include "base/matrix4d.h"

class Entity {
public:
    // Rigid body and collision shapes (src/physics).
    class Physics;
    class CollisionBody;

    explicit Entity(int type);
    virtual ~Entity();

    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    int getType() const { return type; }
    Physics* getPhysics() const { return physics; }

    // Creates the entity's physics object when the body pool has a body left and the entity has
    // none yet; returns the entity's physics object (the existing one, the new one, or null when
    // the pool is empty). The option is accepted for the callers, which all pass 0; the physics
    // object takes no option (it has no meaning there) and is built from (this, mass, shapes).
    Physics* createPhysics(float mass, int option, CollisionBody* shapes);

    // Re-derives the entity's boxes after it moved; the physics step calls it for every body
    // that moved.
    void update();

    // Local-to-world transform (row-vector convention); the physics step writes the body's pose
    // into it.
    matrix4d world;
    // Entity-local box of the mesh parts; always contains the local origin.
    BoundingBox bounds;
    // Owned; null until createPhysics.
    Physics* physics = nullptr;
    // Incremented by every update.
    int updateCount = 0;

protected:
    int type;
};
