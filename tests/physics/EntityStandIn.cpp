// The entity members the physics tests need, standing in for the entity module's own (which
// these tests do not link): construction, destruction with the physics object, createPhysics,
// and an update that only counts.
#include "physics/EntityPhysics.h"

Entity::Entity(int type_) : type(type_) {}

Entity::~Entity() {
    delete physics;
    physics = nullptr;
}

Entity::Physics* Entity::createPhysics(float mass, int, CollisionBody* shapes) {
    if (!physics && Physics::getFreeBodyCount() > 0) physics = new Physics(this, mass, shapes);
    return physics;
}

void Entity::update() { ++updateCount; }
