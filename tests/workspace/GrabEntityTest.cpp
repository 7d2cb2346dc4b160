// Grabbing on real bodies: dampings back exactly, the translate-only hold, followers at their
// offsets, the wall clamp, the lift, and an entity deleted while it leads the grab.
#include "GrabFixture.h"

#include <cmath>

namespace {

float rotationDifference(const matrix4d& a, const matrix4d& b) {
    float most = 0.0f;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) most = std::fmax(most, std::fabs(a.m[r][c] - b.m[r][c]));
    return most;
}

TEST_F(GrabTest, EndRestoresTheDampingsExactlyAndDeletesTheSpring) {
    for (bool translateOnly : {false, true}) {
        GrabEntity* e = makeBox(vec3d(1, 1, 0.2f), vec3d(0, 0, 0));
        e->physics->setLinearDamping(0.0123f);
        e->physics->setAngularDamping(0.0456f);
        GrabEntity::begin(e, vec3d(0.1f, 0.2f, 0), translateOnly);
        e->start();
        e->start();  // a press whose release was missed must not save the grab's own damping
        EXPECT_TRUE(GrabEntity::isLeadingGrabbed());
        ASSERT_NE(nullptr, e->getSpring());
        EXPECT_EQ(translateOnly ? 1.5f : 0.0456f, e->physics->getAngularDamping());
        EXPECT_EQ(translateOnly ? 0 : 1, e->getSpring()->torqueEnabled);
        for (int i = 0; i < 10; ++i) frame(rayAt(2, 1));
        e->end();
        EXPECT_EQ(0.0123f, e->physics->getLinearDamping());
        EXPECT_EQ(0.0456f, e->physics->getAngularDamping());
        EXPECT_EQ(nullptr, e->getSpring());
        // The leader stays known after the release, but no longer grabbed.
        EXPECT_EQ(1, GrabEntity::getLeadingType());
        EXPECT_FALSE(GrabEntity::isLeadingGrabbed());
    }
}

TEST_F(GrabTest, TranslateOnlyKeepsTheRotationAndAnEdgePressSwings) {
    for (bool translateOnly : {true, false}) {
        GrabEntity* e = makeBox(vec3d(2, 1, 0.2f), vec3d(0, 0, 0), 2.0f);
        matrix4d turned;
        turned.setRotationZ(30.0f);
        e->physics->setTransform(turned);
        e->world = turned;
        e->update();
        const matrix4d before = e->physics->getTransform();
        GrabEntity::begin(e, vec3d(0.9f, 0.4f, 0), translateOnly);
        e->start();
        for (int i = 0; i < 60; ++i) frame(rayAt(3, -2));
        const matrix4d after = e->physics->getTransform();
        if (translateOnly) {
            EXPECT_LT(rotationDifference(before, after), 1e-4f);
            // The spring still carries it: the pressed point arrives at the cursor's point.
            const vec3d pressed = vec3d(0.9f, 0.4f, 0).transform(e->world);
            EXPECT_NEAR(3.0f, pressed.x, 0.05f);
            EXPECT_NEAR(-2.0f, pressed.y, 0.05f);
        } else {
            EXPECT_GT(rotationDifference(before, after), 0.05f);
        }
        e->end();
    }
}

TEST_F(GrabTest, FollowersKeepTheirOffsets) {
    GrabEntity* leader = makeBox(vec3d(1, 1, 0.2f), vec3d(0, 0, 0));
    GrabEntity* follower = makeBox(vec3d(1, 1, 0.2f), vec3d(1.5f, 2, 0));
    GrabEntity::begin(leader, vec3d(), true);
    leader->start();
    follower->start();
    EXPECT_NEAR(0.0f, leader->getOffset().length(), 1e-6f);
    EXPECT_NEAR(1.5f, follower->getOffset().x, 1e-6f);
    EXPECT_NEAR(2.0f, follower->getOffset().y, 1e-6f);
    for (int i = 0; i < 90; ++i) frame(rayAt(-4, 3));
    EXPECT_NEAR(-4.0f, position(leader).x, 0.05f);
    EXPECT_NEAR(3.0f, position(leader).y, 0.05f);
    EXPECT_NEAR(-2.5f, position(follower).x, 0.05f);
    EXPECT_NEAR(5.0f, position(follower).y, 0.05f);
    leader->end();
    follower->end();
}

TEST_F(GrabTest, TheSpringTargetKeepsTheBoundsWithinTheRoomGrownByTheMargin) {
    // A 2 x 1 box at the origin pressed at its centre, in the room of -10 .. 10; the spring
    // target is relative to the target point.
    struct Case {
        float cursorX, cursorY;
        float springX, springY;
    };
    const Case cases[] = {
        {0, 0, 0, 0},             // well inside
        {9, 0, 0, 0},             // right bound at 10: inside the margin
        {9.1f, 0, 0, 0},          // right bound just at 10.1
        {12, 0, -12 + 9.1f, 0},   // held back so that the bound stops at 10.1
        {-15, 0, 15 - 9.1f, 0},   // the -x wall
        {0, 11, 0, -11 + 9.6f},   // +y: half height 0.5
        {0, -11, 0, 11 - 9.6f},
        {20, -20, -20 + 9.1f, 20 - 9.6f},  // a corner: both axes
    };
    GrabEntity* e = makeBox(vec3d(2, 1, 0.2f), vec3d(0, 0, 0));
    GrabEntity::begin(e, vec3d(), false);
    e->start();
    for (const Case& c : cases) {
        GrabEntity::updateTarget(0.0f, rayAt(c.cursorX, c.cursorY));
        e->applyTarget(room);
        EXPECT_NEAR(c.springX, e->getSpring()->target.x, 1e-4f) << c.cursorX << ", " << c.cursorY;
        EXPECT_NEAR(c.springY, e->getSpring()->target.y, 1e-4f) << c.cursorX << ", " << c.cursorY;
    }
    e->end();
}

TEST_F(GrabTest, TheLiftNeedsTheRightButtonAndTheDragAndRisesNearTheBasket) {
    struct Distance {
        float d, lift;
    };
    // 3 - d^1.6, within 0 .. 1.8.
    const Distance distances[] = {{0.0f, 1.8f}, {1.0f, 1.8f}, {1.12f, 1.8f}, {1.5f, 3.0f - std::pow(1.5f, 1.6f)},
                                  {1.99f, 0.0f}, {3.0f, 0.0f}};
    for (const Distance& c : distances)
        EXPECT_NEAR(c.lift, GrabEntity::basketLift(c.d, 0.0f), 0.01f) << c.d;

    GrabEntity* basket = makeBox(vec3d(1, 1, 1), vec3d(5, 0, 0), 15.0f, GrabEntity::kTypeWastebasket);
    GrabEntity* icon = makeBox(vec3d(1, 1, 0.2f), vec3d(4, 0, 0));
    struct Case {
        bool right, dragged;
        GrabEntity* leader;
        float z;  // of the target after one update, from the plane at z = 0
    };
    const float basket1 = GrabEntity::basketLift(1.0f, 0.0f);
    const Case cases[] = {
        {false, true, icon, 0.0f},
        {true, false, icon, -basket1},                // basket lift without the drag's lift
        {true, true, icon, -2.0f * 0.2f - basket1},   // first smoothing step toward -2
        {true, true, basket, -2.0f * 0.2f},           // the basket never lifts itself
    };
    for (const Case& c : cases) {
        GrabEntity::begin(c.leader, vec3d(), true);
        c.leader->start();
        GrabEntity::Frame f = rayAt(4, 0);
        f.rightButton = c.right;
        f.dragged = c.dragged;
        f.wastebasket = basket;
        GrabEntity::updateTarget(2.0f, f);
        EXPECT_NEAR(c.z, GrabEntity::getTargetPoint().z, 1e-3f) << c.right << c.dragged;
        c.leader->end();
    }
}

TEST_F(GrabTest, ARayThatMissesThePlaneKeepsTheTarget) {
    GrabEntity* e = makeBox(vec3d(1, 1, 0.2f), vec3d(0, 0, 0));
    GrabEntity::begin(e, vec3d(), false);
    e->start();
    GrabEntity::updateTarget(0.0f, rayAt(2, 3));
    GrabEntity::Frame parallel = rayAt(7, 7);
    parallel.ray = vec3d(1, 0, 0);
    GrabEntity::updateTarget(0.0f, parallel);
    GrabEntity::Frame away = rayAt(7, 7);
    away.ray = vec3d(0, 0, -1);
    GrabEntity::updateTarget(0.0f, away);
    EXPECT_NEAR(2.0f, GrabEntity::getTargetPoint().x, 1e-5f);
    EXPECT_NEAR(3.0f, GrabEntity::getTargetPoint().y, 1e-5f);
    e->end();
}

TEST_F(GrabTest, DeletingTheCarriedLeaderLeavesNothingPointingAtIt) {
    GrabEntity* leader = makeBox(vec3d(1, 1, 0.2f), vec3d(0, 0, 0));
    GrabEntity* follower = makeBox(vec3d(1, 1, 0.2f), vec3d(2, 0, 0));
    GrabEntity::begin(leader, vec3d(), false);
    leader->start();
    follower->start();
    frame(rayAt(1, 1));
    entities.erase(entities.begin());  // still grabbed, spring alive
    EXPECT_EQ(0, GrabEntity::getLeadingType());
    EXPECT_FALSE(GrabEntity::isLeadingGrabbed());
    // The next frames run as the workspace's would, with the follower still attached.
    for (int i = 0; i < 3; ++i) frame(rayAt(1, 1));
    follower->end();
}

}  // namespace

namespace {

// A Ctrl-pressed icon is carried before the selection holds it: the per-frame pass over the
// attached entities clamps it and holds its rotation like the others, until its grab ends.
TEST_F(GrabTest, EveryAttachedEntityIsClampedAndHeldNotOnlyTheSelectedOnes) {
    GrabEntity* selected = makeBox(vec3d(2, 1, 0.2f), vec3d(0, 0, 0));
    GrabEntity* ctrlPressed = makeBox(vec3d(2, 1, 0.2f), vec3d(0, 3, 0));
    matrix4d turned;
    turned.setRotationZ(20.0f);
    turned.m[3][1] = 3.0f;
    ctrlPressed->physics->setTransform(turned);
    ctrlPressed->world = turned;
    ctrlPressed->update();
    GrabEntity::begin(ctrlPressed, vec3d(), true);
    ctrlPressed->start();
    selected->start();
    ctrlPressed->physics->setRotation(matrix4d());  // knocked straight by a contact
    GrabEntity::updateTarget(0.0f, rayAt(15, 3));
    GrabEntity::applyTargetToAll(room);
    EXPECT_LT(ctrlPressed->getSpring()->target.x, 0.0f) << "held back from the +x wall";
    EXPECT_LT(selected->getSpring()->target.x, 0.0f);
    EXPECT_NEAR(turned.m[0][1], ctrlPressed->physics->getTransform().m[0][1], 1e-5f) << "rotation held";
    ctrlPressed->end();
    selected->end();
    GrabEntity::applyTargetToAll(room);  // nothing attached any more
    EXPECT_EQ(nullptr, ctrlPressed->getSpring());
}

}  // namespace

TEST_F(GrabTest, EndAllLeavesNoSpringOnLeaderOrFollowers) {
    // The left button's release ends every carried entity, also one the selection no longer
    // names: a spring left on it would keep its body awake and pulling toward a stale target.
    GrabEntity* leader = makeBox(vec3d(1, 1, 0.2f), vec3d(0, 0, 0));
    GrabEntity* follower = makeBox(vec3d(1, 1, 0.2f), vec3d(2, 0, 0));
    GrabEntity::begin(leader, vec3d(), false);
    leader->start();
    follower->start();
    for (int i = 0; i < 5; ++i) frame(rayAt(1, 1));
    GrabEntity::endAll();
    EXPECT_EQ(nullptr, leader->getSpring());
    EXPECT_EQ(nullptr, follower->getSpring());
    EXPECT_FALSE(GrabEntity::isLeadingGrabbed());
    GrabEntity::endAll();  // nothing left to end
}
