// The physics world: resting and sleeping on a floor, the frame-time limits, the body pools,
// contact reports, and the pose copy into the entity.
#include "PhysicsFixture.h"

#include "base/LogCapture.h"

#include <cmath>

namespace {

TEST_F(PhysicsTest, BoxDroppedOnFloorRestsAtItsHeightAndSleeps) {
    addFloor(1.0f);
    Entity* box = makeEntity(vec3d(0.85f, 0.85f, 0.1275f), 0.614f);
    box->physics->setSleepingParameter(0.03f);
    box->physics->setPosition(vec3d(0.3f, -0.2f, -1.0f));
    run(3);
    EXPECT_FALSE(box->physics->isIdle()) << "slept while falling";
    int frames = 0;
    while (!box->physics->isIdle() && frames < 300) {
        run(1);
        ++frames;
    }
    EXPECT_TRUE(box->physics->isIdle());
    EXPECT_NEAR(position(box).z, 1.0f - 0.1275f / 2, 0.001f);
    EXPECT_NEAR(position(box).x, 0.3f, 0.01f);
    EXPECT_NEAR(position(box).y, -0.2f, 0.01f);

    // Asleep, the entity is left alone: not one bit of its matrix changes, no update runs.
    const matrix4d before = box->world;
    const int updates = box->updateCount;
    run(10);
    EXPECT_EQ(0, memcmp(&before, &box->world, sizeof(matrix4d)));
    EXPECT_EQ(updates, box->updateCount);

    // A resting entity that is in the meadow's near list leaves it once, through the scenery.
    static Entity* left = nullptr;
    static int leaves = 0;
    Entity::SceneryHooks& hooks = Entity::sceneryHooks();
    const Entity::SceneryHooks saved = hooks;
    hooks.leaveNearList = [](Entity& entity) {
        left = &entity;
        ++leaves;
        entity.nearNode = nullptr;
    };
    int listed = 0;  // stands in for the near list's node; never read
    box->nearNode = reinterpret_cast<List<Entity::SceneryRecord*>::Node*>(&listed);
    run(3);
    hooks = saved;
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(left, box);
    EXPECT_EQ(0, memcmp(&before, &box->world, sizeof(matrix4d)));

    // Touching the body wakes it; it settles again.
    box->physics->setVelocity(vec3d(0.5f, 0, 0));
    run(1);
    EXPECT_FALSE(box->physics->isIdle());
}

// Only a contact that holds a body up against gravity lets its slow motion be damped away: a box
// touching a wall beside it or a ceiling above it falls to the floor. Damped there, it crept at a
// sub-step's gravity and fell asleep where it touched, as an icon thrown in half through the
// ceiling once did.
TEST_F(PhysicsTest, BoxTouchingAWallOrACeilingFallsToTheFloor) {
    struct Case {
        const char* what;
        vec3d wallCentre, wallSize;
        float rows[4][3];  // the box's pose: its axes and position
    };
    // The floor's top at z = 8.1 (+z points down), a wall face at x = -1, the ceiling at z = -1.9.
    const Case cases[] = {
        {"upright, its face on a wall", vec3d(-1.5f, 0, 3), vec3d(1, 40, 12),
         {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {-0.938f, 0, 2}}},
        {"tilted, a corner in the ceiling", vec3d(0, 0, -2.4f), vec3d(14.5f, 12, 1),
         {{-0.691244f, 0.417098f, 0.590093f},
          {-0.658775f, -0.699338f, -0.277383f},
          {0.296979f, -0.580478f, 0.758188f},
          {1.486419f, 1.34389f, -1.498935f}}},
    };
    for (const Case& c : cases) {
        addFloor(8.1f);
        addWall(c.wallCentre, c.wallSize);
        Entity* box = makeEntity(vec3d(0.85f, 0.85f, 0.1275f), 0.614f);
        box->physics->setSleepingParameter(0.03f);
        matrix4d pose;
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 3; ++k) pose.m[r][k] = c.rows[r][k];
        box->physics->setTransform(pose);
        int frames = 0;
        while (!box->physics->isIdle() && frames < 600) {
            run(1);
            ++frames;
        }
        EXPECT_TRUE(box->physics->isIdle()) << c.what;
        EXPECT_GT(position(box).z, 7.5f) << c.what << ": rests at z " << position(box).z;
        walls.clear();
        entities.clear();
    }
}

TEST_F(PhysicsTest, FrameTimeFollowsTheClockWithinTenPercentOfTheLastFrame) {
    struct Case {
        double measured;
        float expected;
    };
    // The first frame starts from 0.03 s; each later one from the one before.
    const Case cases[] = {{0.5, 0.033f}, {0.001, 0.0297f}, {0.0297, 0.0297f}, {0.0300, 0.0300f}};
    for (const Case& c : cases) {
        run(1, c.measured);
        EXPECT_NEAR(c.expected, Entity::Physics::getFrameTime(), 1e-5f) << c.measured;
    }
}

TEST_F(PhysicsTest, WorldAdvancesInFixedSubStepsOfTheShorterStepBoundWhileABodyIsAwake) {
    PhysicsKit::Simulator* simulator = Entity::Physics::getSimulator();
    run(5);
    EXPECT_EQ(0, simulator->getSubStepCount()) << "an empty world is not stepped";

    Entity* falling = makeEntity(vec3d(1, 1, 1), 1);
    falling->physics->setSleepingParameter(0);  // never sleeps
    const long long before = simulator->getSubStepCount();
    run(30);  // about 0.03 s each, 3.2 simulated seconds in all
    EXPECT_NEAR(3.2 * 75, (double)(simulator->getSubStepCount() - before), 2.0);
    EXPECT_NEAR(0.5f * 9.81f * 3.2f * 3.2f, position(falling).z, 0.5f);
}

TEST_F(PhysicsTest, PoolHandsOutTheLastReturnedFirstAndGrowsWhenEmpty) {
    constexpr int kBlock = Entity::Physics::kRigidBodyCount;
    EXPECT_EQ(kBlock, Entity::Physics::getFreeBodyCount());
    std::vector<Entity*> made;
    for (int i = 0; i < kBlock; ++i) made.push_back(makeEntity(vec3d(1, 1, 1), 1));
    EXPECT_EQ(0, Entity::Physics::getFreeBodyCount());

    PhysicsKit::RigidBody* returned = made[10]->physics->getKitBody();
    delete made[10]->physics;
    made[10]->physics = nullptr;
    EXPECT_EQ(1, Entity::Physics::getFreeBodyCount());
    Entity* again = makeEntity(vec3d(1, 1, 1), 1);
    EXPECT_EQ(returned, again->physics->getKitBody());

    // Empty, the pool grows by another block: the next entity gets a new body, fully set up.
    LogCapture log;
    Entity* beyond = makeEntity(vec3d(1, 1, 1), 2);
    ASSERT_NE(nullptr, beyond->physics);
    PhysicsKit::RigidBody* kit = beyond->physics->getKitBody();
    ASSERT_NE(nullptr, kit);
    EXPECT_EQ(2.0f, beyond->physics->getMass());
    EXPECT_EQ(static_cast<void*>(beyond->physics), kit->GetUserData());
    for (Entity* e : made) EXPECT_NE(kit, e->physics ? e->physics->getKitBody() : nullptr);
    EXPECT_EQ(kBlock - 1, Entity::Physics::getFreeBodyCount());
    EXPECT_EQ(1, log.count("the rigid-body pool grows to 512 bodies"));

    // Every body fits back into the grown pool.
    entities.clear();
    EXPECT_EQ(2 * kBlock, Entity::Physics::getFreeBodyCount());
}

TEST_F(PhysicsTest, WithoutAWorldAnEntityGetsNoBodyAndTheTraceSaysSo) {
    Entity::Physics::freeWorld();
    LogCapture log;
    const int depth = Log::getDepth();
    Entity extra(1);
    EXPECT_EQ(nullptr, extra.createPhysics(1, 0, nullptr));
    EXPECT_TRUE(log.contains("no rigid body can be made")) << log.lines();
    EXPECT_EQ(depth, Log::getDepth()) << "the trace closed a level it did not open";
    Entity::Physics orphan(&extra, 1, nullptr);  // built without a body: everything harmless
    EXPECT_TRUE(orphan.isIdle());
    EXPECT_EQ(0.0f, orphan.getMass());
    orphan.setPosition(vec3d(1, 2, 3));
    delete orphan.createSpring(&extra.world);
    EXPECT_EQ(0, Entity::Physics::getInstanceCount());
}

struct Recorded {
    Entity* owner;
    Entity::Physics::Contact contact;
};
std::vector<Recorded>& recorded() {
    static std::vector<Recorded> list;
    return list;
}
void record(Entity* owner, Entity::Physics::Contact* contact) { recorded().push_back({owner, *contact}); }

TEST_F(PhysicsTest, ContactReportsTheImpactWithTheSpeedItHitWith) {
    recorded().clear();
    addFloor(1.0f);
    Entity* box = makeEntity(vec3d(1, 1, 0.2f), 1);
    box->physics->setCollisionHandler(record);
    box->physics->setPosition(vec3d(0, 0, 0.85f));  // 0.05 above the floor
    box->physics->setVelocity(vec3d(0, 0, 3));       // falling at 3 units per second
    for (int i = 0; i < 5 && recorded().empty(); ++i) run(1);
    ASSERT_FALSE(recorded().empty());
    const Recorded& first = recorded().front();
    EXPECT_EQ(box, first.owner);
    EXPECT_EQ(PhysicsKit::kRigidBody, first.contact.bodyType);
    EXPECT_EQ(nullptr, first.contact.otherEntity);  // the floor is a wall
    EXPECT_NEAR(1.0f, first.contact.normal.z, 1e-3f);  // from the box towards the floor
    // 3 units per second plus what gravity added before the touch.
    const float approach = first.contact.relativeVelocity.dot(first.contact.normal);
    EXPECT_GE(approach, 3.0f);
    EXPECT_LE(approach, 3.4f);
    EXPECT_NEAR(1.0f, first.contact.worldContactPoint.z, 0.05f);
    EXPECT_NEAR(0.1f, first.contact.bodyContactPoint.z, 0.05f);

    // Settled, the contacts go on (sliding needs them) but report no approach any more.
    run(40);
    recorded().clear();
    box->physics->setVelocity(vec3d(0.5f, 0, 0));
    run(1);
    ASSERT_FALSE(recorded().empty());
    EXPECT_LT(std::fabs(recorded().back().contact.relativeVelocity.dot(recorded().back().contact.normal)), 0.1f);
}

TEST_F(PhysicsTest, ContactBetweenTwoBodiesReachesBothWithTheOtherEntity) {
    recorded().clear();
    Entity::Physics::setGravity(vec3d());
    Entity* a = makeEntity(vec3d(1, 1, 1), 1);
    Entity* b = makeEntity(vec3d(1, 1, 1), 1);
    a->physics->setCollisionHandler(record);
    b->physics->setCollisionHandler(record);
    a->physics->setPosition(vec3d(-0.52f, 0, 0));
    b->physics->setPosition(vec3d(0.52f, 0, 0));
    a->physics->setVelocity(vec3d(2, 0, 0));
    for (int i = 0; i < 5 && recorded().empty(); ++i) run(1);
    ASSERT_GE(recorded().size(), 2u);
    // The first report of each side: the other entity, and the approach at 2 units per second.
    const Recorded* firstA = nullptr;
    const Recorded* firstB = nullptr;
    for (const Recorded& r : recorded()) {
        if (r.owner == a && !firstA) firstA = &r;
        if (r.owner == b && !firstB) firstB = &r;
    }
    ASSERT_TRUE(firstA && firstB);
    EXPECT_EQ(b, firstA->contact.otherEntity);
    EXPECT_EQ(a, firstB->contact.otherEntity);
    EXPECT_NEAR(2.0f, firstA->contact.relativeVelocity.dot(firstA->contact.normal), 1e-3f);
    EXPECT_NEAR(2.0f, firstB->contact.relativeVelocity.dot(firstB->contact.normal), 1e-3f);
}

TEST_F(PhysicsTest, ScaleStretchesTheEntityMatrixRowsOnly) {
    Entity::Physics::setGravity(vec3d());
    Entity* box = makeEntity(vec3d(1, 1, 1), 1);
    box->physics->setPosition(vec3d(1, 2, 3));
    box->physics->setVelocity(vec3d(0.001f, 0, 0));
    box->physics->scale.set(2, 1, 1);
    run(1);
    EXPECT_NEAR(2.0f, box->world.m[0][0], 1e-5f);
    EXPECT_NEAR(1.0f, box->world.m[1][1], 1e-5f);
    EXPECT_NEAR(1.0f, box->world.m[2][2], 1e-5f);
    EXPECT_NEAR(2.0f, box->world.m[3][1], 1e-5f);
    EXPECT_GT(box->updateCount, 0);
}

TEST_F(PhysicsTest, FreeingTheWorldLeavesLiveObjectsInert) {
    Entity* box = makeEntity(vec3d(1, 1, 1), 1);
    auto shapes = std::make_unique<Entity::CollisionBody>();
    Entity::CollisionBody::Box* wallBox = Entity::CollisionBody::addBox(shapes.get(), 1, 1, 1, 0, 0, 0, 0, 0, 0);
    Entity* held = makeEntity(vec3d(1, 1, 1), 1, shapes.get());
    Entity::Physics::freeWorld();
    EXPECT_EQ(nullptr, box->physics->getKitBody());
    EXPECT_EQ(nullptr, wallBox->kitGeometry);
    wallBox->setSize(vec3d(2, 2, 2));
    wallBox->update();
    Entity::Physics::advance();
    entities.clear();
    (void)held;
}

}  // namespace
