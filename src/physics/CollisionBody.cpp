// Collision boxes: fitted or placed boxes, their oriented boxes, and passing size and placement
// on to the kit geometry they are attached to.
#include "physics/CollisionBody.h"

#include "physics/bullet/KitBody.h"

namespace {

// Describes collision boxes by a size and a local matrix and carries them over to the physics kit.
// addBox makes a box, attach links it to its kit geometry, and update has to follow a change of
// size or placement for the kit to see it. The link runs both ways, as the kit geometry holds this
// object as user data. One debug-draw callback, kept here, serves all boxes.
Entity::CollisionBody::Box::DebugDraw& debugDraw() {
    static Entity::CollisionBody::Box::DebugDraw draw = nullptr;
    return draw;
}

}  // namespace

// Takes size and centre from the entity's bounds as they are now; later changes of the bounds do
// not reach the box. Without shapes the box is in no list and the caller holds the only pointer.
Entity::CollisionBody::Box* Entity::CollisionBody::addBox(CollisionBody* shapes, Entity* entity) {
    Box* box = new Box();
    const BoundingBox& b = entity->bounds;
    box->size.set(b.getWidth(), b.getHeight(), b.getDepth());
    box->local.setIdentity();
    box->local.m[3][0] = b.centre.x;
    box->local.m[3][1] = b.centre.y;
    box->local.m[3][2] = b.centre.z;
    if (shapes) shapes->geometries.pushBack(box);
    return box;
}

Entity::CollisionBody::Box* Entity::CollisionBody::addBox(CollisionBody* shapes, float sizeX,
                                                          float sizeY, float sizeZ, float positionX,
                                                          float positionY, float positionZ,
                                                          float angleX, float angleY, float angleZ) {
    Box* box = new Box();
    box->size.set(sizeX, sizeY, sizeZ);
    box->local.setIdentity();
    // The order is y, x, z, unlike this function's own parameters. The position is written
    // afterwards, so it holds whatever the rotation leaves in row 3.
    box->local.setRotation(angleY, angleX, angleZ);
    box->local.m[3][0] = positionX;
    box->local.m[3][1] = positionY;
    box->local.m[3][2] = positionZ;
    if (shapes) shapes->geometries.pushBack(box);
    return box;
}

Entity::CollisionBody::Geometry::~Geometry() {
    // Otherwise the kit geometry would keep a pointer to a destroyed object.
    if (kitGeometry) kitGeometry->SetUserData(nullptr);
}

void Entity::CollisionBody::Geometry::attach(PhysicsKit::Geometry* geometry,
                                             PhysicsKit::RigidBody* rigid,
                                             PhysicsKit::AnimatedBody* animated,
                                             Physics* physicsOwner) {
    kitGeometry = geometry;
    kitRigidBody = rigid;
    kitAnimatedBody = animated;
    owner = physicsOwner;
    if (kitGeometry) kitGeometry->SetUserData(this);
}

// Only forgets the pointers and leaves the kit's user data alone. Afterwards neither update nor
// the destructor touches the kit geometry, so it may go away before this object.
void Entity::CollisionBody::Geometry::detach() {
    kitGeometry = nullptr;
    kitRigidBody = nullptr;
    kitAnimatedBody = nullptr;
    owner = nullptr;
}

// The rows of the local matrix are the box axes and row 3 is the centre. The half sizes are left
// to the derived class.
void Entity::CollisionBody::Geometry::getOrientedBox(OrientedBox& box) const {
    box.centre.set(local.m[3][0], local.m[3][1], local.m[3][2]);
    for (int i = 0; i < 3; ++i) box.axis[i].set(local.m[i][0], local.m[i][1], local.m[i][2]);
}

void Entity::CollisionBody::Geometry::update() {
    if (kitGeometry) {
        PhysicsKit::Transform t;
        // Transposes the rotation, since the local matrix holds the axes as rows and the kit holds
        // them as columns: local.m[0][1] goes to rot.m[1][0].
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) t.rot.m[j][i] = local.m[i][j];
        t.pos.set(local.m[3][0], local.m[3][1], local.m[3][2]);
        kitGeometry->SetTransform(t);
    }
    // Marks the bounds for the owner even when no kit geometry is attached.
    if (owner) owner->boundsDirty = 1;
}

// Null switches the drawing off, as render then returns early.
void Entity::CollisionBody::Box::setDebugDraw(DebugDraw draw) { debugDraw() = draw; }

void Entity::CollisionBody::Box::getOrientedBox(OrientedBox& box) const {
    Geometry::getOrientedBox(box);
    box.halfSize[0] = size.x * 0.5f;
    box.halfSize[1] = size.y * 0.5f;
    box.halfSize[2] = size.z * 0.5f;
}

// The base version then passes on the placement and marks the owner's bounds, so both parts are
// needed after a resize.
void Entity::CollisionBody::Box::update() {
    if (kitGeometry) kitGeometry->SetBoxSize(size);
    Geometry::update();
}

void Entity::CollisionBody::Box::render() {
    if (!kitGeometry || !debugDraw()) return;
    PhysicsKit::Body* body = kitGeometry->getBody();
    if (!body) return;
    const PhysicsKit::Transform t = body->GetTransform();
    matrix4d carrier;
    carrier.fromPhysics(t.rot.m, t.pos);
    // With row vectors the left matrix applies first: the box is placed within the body, then the
    // body in the world. The callback receives half extents, so a size of 2 arrives as 1.
    debugDraw()(local * carrier, vec3d(size.x * 0.5f, size.y * 0.5f, size.z * 0.5f));
}
