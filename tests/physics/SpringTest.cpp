// Controllers and springs: the spring's force and torque, controllers summed per body, a grab
// spring settling on its target, and a body going back to the pool while a spring pulls it.
#include "PhysicsFixture.h"

#include "physics/Spring.h"

namespace {

TEST_F(PhysicsTest, SpringForceAndTorque) {
    Entity::Physics::setGravity(vec3d());
    const float k = 10.0f;
    struct Case {
        const char* what;
        vec3d anchor, target, velocity;
        float damping;
        int torqueEnabled;
        vec3d force, torque;
    };
    const Case cases[] = {
        {"target 2 along x", {0, 0, 0}, {2, 0, 0}, {0, 0, 0}, 0, 1, {2 * k, 0, 0}, {0, 0, 0}},
        {"anchor 1 along y", {0, 1, 0}, {2, 1, 0}, {0, 0, 0}, 0, 1, {2 * k, 0, 0}, {0, 0, -2 * k}},
        {"anchor at the target", {0, 1, 0}, {0, 1, 0}, {1, 0, 0}, 3, 1, {-3, 0, 0}, {0, 0, 3}},
        {"torque off", {0, 1, 0}, {2, 1, 0}, {0, 0, 0}, 0, 0, {2 * k, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Entity* e = makeEntity(vec3d(1, 1, 1), 1);
        e->physics->setPosition(vec3d(5, 6, 7));
        e->physics->setVelocity(c.velocity);
        matrix4d frame;  // the target lives in this frame, here at the body's position
        frame.m[3][0] = 5;
        frame.m[3][1] = 6;
        frame.m[3][2] = 7;
        Entity::Physics::Spring* spring = e->physics->createSpring(&frame);
        spring->setRestLength(0);
        spring->setStiffness(k);
        spring->setDamping(c.damping);
        spring->setBodyAnchor(c.anchor);
        spring->setTarget(c.target);
        spring->setTorqueEnabled(c.torqueEnabled);
        spring->compute(e->physics->getKitBody());
        EXPECT_NEAR(c.force.x, spring->force.x, 1e-4f) << c.what;
        EXPECT_NEAR(c.force.y, spring->force.y, 1e-4f) << c.what;
        EXPECT_NEAR(c.force.z, spring->force.z, 1e-4f) << c.what;
        EXPECT_NEAR(c.torque.x, spring->torque.x, 1e-4f) << c.what;
        EXPECT_NEAR(c.torque.y, spring->torque.y, 1e-4f) << c.what;
        EXPECT_NEAR(c.torque.z, spring->torque.z, 1e-4f) << c.what;

        // Moving the frame moves the target, with no call on the spring.
        frame.m[3][0] += 1;
        spring->compute(e->physics->getKitBody());
        EXPECT_NEAR(c.force.x + k, spring->force.x, 1e-4f) << c.what;
        delete spring;
    }
}

TEST_F(PhysicsTest, TwoControllersOnOneBodyAddUp) {
    Entity::Physics::setGravity(vec3d());
    Entity* e = makeEntity(vec3d(1, 1, 1), 1);
    matrix4d frame;
    Entity::Physics::Spring* first = e->physics->createSpring(&frame);
    Entity::Physics::Spring* second = e->physics->createSpring(&frame);
    first->setRestLength(0);
    first->setStiffness(3);
    first->setTarget(vec3d(2, 0, 0));
    second->setRestLength(0);
    second->setStiffness(5);
    second->setTarget(vec3d(0, 1, 0));
    second->setBodyAnchor(vec3d(0, 0, 1));
    run(1);
    // The body has moved a little during the frame; the sum is taken against each spring's own
    // latest result.
    const PhysicsKit::RigidBodyController* controller = e->physics->rigidBody->kitController;
    const vec3d f = controller->GetControllerForce();
    const vec3d t = controller->GetControllerTorque();
    EXPECT_NEAR(first->force.x + second->force.x, f.x, 1e-5f);
    EXPECT_NEAR(first->force.y + second->force.y, f.y, 1e-5f);
    EXPECT_NEAR(first->torque.x + second->torque.x, t.x, 1e-5f);
    EXPECT_GT(f.x, 0.0f);
    EXPECT_GT(f.y, 0.0f);
    delete first;
    run(1);
    EXPECT_NEAR(second->force.x, controller->GetControllerForce().x, 1e-5f);
    delete second;
    run(1);
    EXPECT_EQ(0.0f, controller->GetControllerForce().x);
}

TEST_F(PhysicsTest, GrabSpringPullsTheBodyToItsTargetAndItSettlesThere) {
    Entity::Physics::setGravity(vec3d());
    Entity* e = makeEntity(vec3d(0.85f, 0.85f, 0.1275f), 0.614f);
    e->physics->setSleepingParameter(0.03f);
    run(40);  // at rest, asleep
    ASSERT_TRUE(e->physics->isIdle());

    matrix4d anchor;
    anchor.m[3][0] = 2;
    anchor.m[3][1] = -1;
    const float mass = e->physics->getMass();
    Entity::Physics::Spring* spring = e->physics->createSpring(&anchor);
    spring->setRestLength(0);
    spring->setStiffness(350 * mass);
    spring->setDamping(60 * mass);
    run(30);
    EXPECT_NEAR(2.0f, position(e).x, 0.001f);
    EXPECT_NEAR(-1.0f, position(e).y, 0.001f);
    EXPECT_LT(e->physics->getKitBody()->GetVelocity().length(), 0.01f);
    EXPECT_FALSE(e->physics->isIdle());  // a body on a spring stays awake

    delete spring;
    int frames = 0;
    while (!e->physics->isIdle() && frames < 200) {
        run(1);
        ++frames;
    }
    EXPECT_TRUE(e->physics->isIdle());
    EXPECT_NEAR(2.0f, position(e).x, 0.001f);
}

TEST_F(PhysicsTest, DestroyedEntityLeavesNoControllerOnItsPooledBody) {
    Entity::Physics::setGravity(vec3d());
    Entity* grabbed = makeEntity(vec3d(1, 1, 1), 1);
    matrix4d anchor;
    anchor.m[3][0] = 10;
    Entity::Physics::Spring* spring = grabbed->physics->createSpring(&anchor);
    spring->setRestLength(0);
    spring->setStiffness(100);
    run(1);
    PhysicsKit::RigidBody* body = grabbed->physics->getKitBody();

    entities.clear();  // the file vanished during the drag
    Entity* next = makeEntity(vec3d(1, 1, 1), 1);
    ASSERT_EQ(body, next->physics->getKitBody());  // the same pooled body
    EXPECT_EQ(0, next->physics->rigidBody->controllers.getCount());
    next->physics->setPosition(vec3d());
    run(5);
    EXPECT_NEAR(0.0f, position(next).x, 1e-6f);
    EXPECT_EQ(0.0f, next->physics->rigidBody->kitController->GetControllerForce().x);
    delete spring;  // the grab ends later; it must not reach the freed object
    EXPECT_EQ(0, next->physics->rigidBody->controllers.getCount());
}

}  // namespace
