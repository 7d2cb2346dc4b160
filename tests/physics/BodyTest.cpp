// Entity bodies and collision boxes: the inertia box, fitted boxes, resizing with one bounds
// refresh, and the body pose handed to the entity's matrix.
#include "PhysicsFixture.h"

#include "physics/bullet/KitWorld.h"

namespace {

TEST_F(PhysicsTest, InertiaBoxGrowsFromTheBodyOrigin) {
    struct Box {
        float x, y, z;
    };
    struct Case {
        std::vector<Box> centres;  // unit boxes
        vec3d inertiaBoxSize;
    };
    const Case cases[] = {
        {{{1, 0, 0}, {-1, 0, 0}}, vec3d(3, 1, 1)},
        {{{5, 0, 0}}, vec3d(5.5f, 1, 1)},  // 0 .. 5.5 along x: the origin is always inside
        {{{0, 0, 0}}, vec3d(1, 1, 1)},
    };
    for (const Case& c : cases) {
        Entity::CollisionBody shapes;
        for (const Box& b : c.centres) Entity::CollisionBody::addBox(&shapes, 1, 1, 1, b.x, b.y, b.z, 0, 0, 0);
        Entity* e = makeEntity(vec3d(1, 1, 1), 2.0f, &shapes);
        const vec3d expected = PhysicsKit::boxInertiaTensor(c.inertiaBoxSize.x, c.inertiaBoxSize.y,
                                                            c.inertiaBoxSize.z, 2.0f);
        const btVector3 inertia = e->physics->getKitBody()->bullet()->getLocalInertia();
        EXPECT_NEAR(expected.x, inertia.x(), 1e-4f) << c.inertiaBoxSize.x;
        EXPECT_NEAR(expected.y, inertia.y(), 1e-4f) << c.inertiaBoxSize.x;
        EXPECT_NEAR(expected.z, inertia.z(), 1e-4f) << c.inertiaBoxSize.x;
        delete e->physics;
        e->physics = nullptr;
    }
}

TEST_F(PhysicsTest, WithoutShapesOneBoxIsFittedToTheEntityBounds) {
    Entity entity(2);
    entity.bounds.min.set(-1, -2, 0);
    entity.bounds.max.set(3, 2, 1);
    entity.bounds.updateCentre();
    Entity::Physics* physics = entity.createPhysics(15, 0, nullptr);
    ASSERT_NE(nullptr, physics);
    PhysicsKit::RigidBody* kit = physics->getKitBody();
    kit->BeginIterateGeometry();
    PhysicsKit::Geometry* only = kit->GetNextGeometry();
    ASSERT_NE(nullptr, only);
    EXPECT_EQ(nullptr, kit->GetNextGeometry());
    EXPECT_EQ(nullptr, only->GetUserData());  // the temporary box is gone
    vec3d size;
    EXPECT_TRUE(only->GetBoxSize(size));
    EXPECT_FLOAT_EQ(4, size.x);
    EXPECT_FLOAT_EQ(4, size.y);
    EXPECT_FLOAT_EQ(1, size.z);
    EXPECT_FLOAT_EQ(1, only->GetTransform().pos.x);
    EXPECT_FLOAT_EQ(0.5f, only->GetTransform().pos.z);
}

TEST_F(PhysicsTest, ResizedBoxMarksItsBodyForOneBoundsRefresh) {
    Entity::Physics::setGravity(vec3d());
    Entity::CollisionBody shapes;
    Entity::CollisionBody::Box* box = Entity::CollisionBody::addBox(&shapes, 1, 1, 1, 0, 0, 0, 0, 0, 0);
    Entity* e = makeEntity(vec3d(1, 1, 1), 1, &shapes);
    EXPECT_EQ(0, e->physics->boundsDirty);
    btRigidBody* body = e->physics->getKitBody()->bullet();
    btVector3 min0, max0;
    body->getAabb(min0, max0);

    box->setSize(vec3d(2, 1, 1));
    box->update();
    EXPECT_EQ(1, e->physics->boundsDirty);
    btVector3 min1, max1;
    body->getAabb(min1, max1);
    EXPECT_FLOAT_EQ(max0.x(), max1.x());  // not before the step

    run(1);
    EXPECT_EQ(0, e->physics->boundsDirty);
    body->getAabb(min1, max1);
    EXPECT_NEAR(max0.x() + 0.5f, max1.x(), 0.01f);
    vec3d size;
    e->physics->getKitBody()->BeginIterateGeometry();
    e->physics->getKitBody()->GetNextGeometry()->GetBoxSize(size);
    EXPECT_FLOAT_EQ(2, size.x);
}

// Bodies made where they belong meet nothing on the way: made at the pool's place first, each
// new one would be paired with every body made before it (the count grew with its square).
TEST_F(PhysicsTest, BodyMadeAtAPoseEntersTheWorldThereAndPairsWithNoOther) {
    btOverlappingPairCache* cache =
        Entity::Physics::getSimulator()->world()->dynamics.getBroadphase()->getOverlappingPairCache();
    // Pairs of two moving bodies (each body is also paired with the static terrain object).
    const auto bodyPairs = [&] {
        int n = 0;
        const btBroadphasePairArray& all = cache->getOverlappingPairArray();
        for (int i = 0; i < all.size(); ++i) {
            const auto moving = [](btBroadphaseProxy* proxy) {
                const btRigidBody* body = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
                return body && body->getInvMass() > 0.0f;
            };
            if (moving(all[i].m_pProxy0) && moving(all[i].m_pProxy1)) ++n;
        }
        return n;
    };
    const auto makeRow = [&](bool atPose, int count) {
        for (int i = 0; i < count; ++i) {
            auto entity = std::make_unique<Entity>(1);
            entity->bounds.min = vec3d(-0.5f, -0.5f, -0.5f);
            entity->bounds.max = vec3d(0.5f, 0.5f, 0.5f);
            entity->bounds.updateCentre();
            matrix4d pose;
            pose.setRotation(0.0f, 0.0f, 30.0f);
            pose.m[3][0] = 3.0f * float(i), pose.m[3][1] = 5.0f, pose.m[3][2] = -2.0f;
            entity->createPhysics(1.0f, 0, nullptr, atPose ? &pose : nullptr);
            if (atPose) {
                const matrix4d& placed = entity->physics->getTransform();
                for (int r = 0; r < 4; ++r)
                    for (int c = 0; c < 3; ++c) EXPECT_NEAR(pose.m[r][c], placed.m[r][c], 1e-5f) << i;
            }
            entities.push_back(std::move(entity));
        }
    };
    makeRow(true, 20);
    EXPECT_EQ(0, bodyPairs());
    // The contrast: bodies made at the origin are paired as they come.
    makeRow(false, 4);
    EXPECT_EQ(6, bodyPairs());
}

TEST_F(PhysicsTest, BodyTurnedAboutZGivesAMatrixThatMapsXWhereBulletDoes) {
    Entity::Physics::setGravity(vec3d());
    Entity* e = makeEntity(vec3d(1, 1, 1), 1);
    btRigidBody* body = e->physics->getKitBody()->bullet();
    btTransform pose;
    pose.setIdentity();
    pose.setRotation(btQuaternion(btVector3(0, 0, 1), SIMD_HALF_PI));
    pose.setOrigin(btVector3(1, 2, 3));
    body->setWorldTransform(pose);

    const matrix4d m = e->physics->getTransform();
    const btVector3 x = pose.getBasis() * btVector3(1, 0, 0);  // Bullet's image of the x axis
    EXPECT_NEAR(0.0f, x.x(), 1e-6f);
    EXPECT_NEAR(1.0f, x.y(), 1e-6f);
    const vec3d mapped = vec3d(1, 0, 0).transform(m) - vec3d(1, 2, 3);
    EXPECT_NEAR(x.x(), mapped.x, 1e-6f);
    EXPECT_NEAR(x.y(), mapped.y, 1e-6f);
    EXPECT_NEAR(x.z(), mapped.z, 1e-6f);

    // And back: the entity's matrix put on the body gives Bullet the same rotation.
    Entity* other = makeEntity(vec3d(1, 1, 1), 1);
    other->physics->setTransform(m);
    const btTransform& back = other->physics->getKitBody()->bullet()->getWorldTransform();
    const btVector3 x2 = back.getBasis() * btVector3(1, 0, 0);
    EXPECT_NEAR(x.x(), x2.x(), 1e-6f);
    EXPECT_NEAR(x.y(), x2.y(), 1e-6f);
    EXPECT_NEAR(3.0f, back.getOrigin().z(), 1e-6f);
}

TEST_F(PhysicsTest, TurnedBoxPlacesItsKitGeometryByTheLocalRows) {
    Entity::CollisionBody shapes;
    Entity::CollisionBody::Box* box = Entity::CollisionBody::addBox(&shapes, 2, 1, 1, 0, 0, 1, 0, 0, 90);
    makeEntity(vec3d(1, 1, 1), 1, &shapes);
    // Row 0 of the local matrix is the box's x axis in body space; the kit keeps it as column 0.
    const PhysicsKit::Transform t = box->kitGeometry->GetTransform();
    EXPECT_NEAR(box->local.m[0][0], t.rot.column(0).x, 1e-6f);
    EXPECT_NEAR(box->local.m[0][1], t.rot.column(0).y, 1e-6f);
    EXPECT_NEAR(1.0f, t.pos.z, 1e-6f);
    OrientedBox oriented;
    box->getOrientedBox(oriented);
    EXPECT_FLOAT_EQ(1.0f, oriented.halfSize[0]);
    EXPECT_FLOAT_EQ(box->local.m[0][1], oriented.axis[0].y);
}

}  // namespace
