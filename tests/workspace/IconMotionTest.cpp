// The upright blend, scaling, the central grab test, the room check and rest transitions.
#include "workspace/IconMotion.h"

#include "WorkspaceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using IconBlend = Workspace::IconBlend;
using IconMotion = Workspace::IconMotion;
using RestTracker = Workspace::RestTracker;

namespace {

// Checks that the upper 3 x 3 part is a proper rotation: the dot products of its rows must give
// the identity, and the determinant must be +1. Both are needed, since a mirrored axis passes the
// dot products with determinant -1, and a shear can keep the determinant at 1. The position in row
// 3 is not looked at.
void expectRotation(const matrix4d& m, int frame) {
    EXPECT_NEAR(determinant3(m), 1.0f, 1e-4f) << frame;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            float dot = 0;
            for (int k = 0; k < 3; ++k) dot += m.m[i][k] * m.m[j][k];
            EXPECT_NEAR(dot, i == j ? 1.0f : 0.0f, 1e-4f) << frame;
        }
}

TEST(IconBlend, AHalfTurnStaysARotationInEveryFrameAndEndsUprightIn15Frames) {
    // A half turn is the hardest start. Mixing the matrix entries straight towards the identity
    // would take two diagonal entries from -1 through 0 to 1, and the icon would collapse to a
    // line half way.
    for (float axis : {0.0f, 1.0f, 2.0f}) {
        matrix4d start;
        if (axis == 0.0f) start.setRotationX(180.0f);
        if (axis == 1.0f) start.setRotationY(180.0f);
        if (axis == 2.0f) start.setRotationZ(180.0f);
        start.m[3][0] = 2.0f;
        start.m[3][2] = 7.5f;
        IconBlend blend;
        blend.start(start);
        // The limit of 100 turns a blend that never ends into a failed count instead of a hanging
        // test.
        std::vector<matrix4d> frames;
        while (blend.isRunning() && frames.size() < 100) frames.push_back(blend.step(1.0f));
        ASSERT_EQ(frames.size(), 15u) << axis;
        for (size_t f = 0; f < frames.size(); ++f) {
            expectRotation(frames[f], int(f));
            EXPECT_NEAR(frames[f].m[3][0], 2.0f, 1e-5f);
        }
        // The comparison is exact at both ends: the first frame still shows the start rotation and
        // the last one is the identity without any rounding left, so a finished icon keeps no tiny
        // tilt. The turn itself is therefore spread over the 14 steps between them.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                EXPECT_EQ(frames.front().m[i][j], start.m[i][j]);
                EXPECT_EQ(frames.back().m[i][j], i == j ? 1.0f : 0.0f);
            }
        // The position is raised once by 0.01, from 7.5 to 7.49, with up being -z. The first and
        // the last frame agree, so the lift does not add up; 0.01 in each of 15 frames would end
        // at 7.35.
        EXPECT_FLOAT_EQ(frames.front().m[3][2], 7.49f);
        EXPECT_FLOAT_EQ(frames.back().m[3][2], 7.49f);
    }
    EXPECT_FLOAT_EQ(IconBlend::smoothStep(0.0f), 0.0f);
    EXPECT_NEAR(IconBlend::smoothStep(0.5f), 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(IconBlend::smoothStep(1.0f), 1.0f);
}

TEST(IconMotion, ScalingFollowsTheCursorWithinTheSizeRange) {
    const struct {
        float size, dx, dy, expected;
    } cases[] = {
        {0.85f, 10, 10, 0.85f},   // right and down cancel
        {0.85f, 0, -50, 1.35f},   // up grows
        {0.85f, 30, 0, 1.15f},    // right grows
        {1.9f, 0, -50, 2.0f},     // never beyond 2
        {0.6f, -40, 0, 0.5f},     // never below 0.5
    };
    // The size changes by (dx - dy) / 100, with y growing downwards on the screen. From 0.85, 30
    // to the right adds 0.3 and gives 1.15; from 1.9, 50 upwards would give 2.4 and is held at 2.
    for (const auto& c : cases) {
        const vec2d last(400, 300);
        EXPECT_NEAR(IconMotion::scaledSize(c.size, last, vec2d(400 + c.dx, 300 + c.dy)), c.expected,
                    1e-5f)
            << c.dx << ", " << c.dy;
    }
}

TEST(IconMotion, CentralHits) {
    // An icon face of 1 x 1, 0.1 thick, lying at z = 0; rays come from above (-z).
    OrientedBox box;
    box.halfSize[0] = 0.5f;
    box.halfSize[1] = 0.5f;
    box.halfSize[2] = 0.05f;
    const vec3d down(0, 0, 1);
    const struct {
        vec3d eye, direction;
        bool central;
        const char* what;
    } cases[] = {
        {vec3d(0, 0, -5), down, true, "centre"},
        {vec3d(0.27f, -0.27f, -5), down, true, "inside the border of the central part"},
        {vec3d(0.4f, 0, -5), down, false, "near the edge"},
        {vec3d(3, 0, -5), down, false, "beside the icon: both boxes missed"},
        {vec3d(0, 0, 0), down, false, "from inside the icon"},
        {vec3d(0, 0, -5), vec3d(0, 0, -1), false, "away from the icon"},
    };
    // The central part is smaller than the face: 0.4 still lies on the icon, whose edge is at 0.5,
    // but no longer in the centre, while 0.27 on both axes does. A ray that starts inside the icon
    // or points away from it is no hit, although its line passes through the centre.
    for (const auto& c : cases)
        EXPECT_EQ(IconMotion::isCentralHit(box, c.eye, c.direction), c.central) << c.what;
}

TEST(IconMotion, OnlyIconsWhollyOutsideTheRoomAreSentBack) {
    BoundingBox room;
    room.min.set(-5, -5, -2);
    room.max.set(5, 5, 8);
    const struct {
        float x;
        bool outside;
    } cases[] = {{0, false}, {5.4f, false}, {5.5f, false}, {5.6f, true}, {-40, true}};
    // With a half size of 0.5 the box at 5.4 starts at 4.9 and is partly inside, at 5.5 it just
    // touches the wall at 5 and still counts as inside, and at 5.6 it starts at 5.1 and is out.
    // Its z range of 6.5 to 7.5 lies within the room, so x alone decides.
    for (const auto& c : cases) {
        OrientedBox box;
        box.centre.set(c.x, 0, 7);
        box.halfSize[0] = box.halfSize[1] = box.halfSize[2] = 0.5f;
        EXPECT_EQ(IconMotion::isOutsideRoom(box, room), c.outside) << c.x;
    }
}

TEST(IconMotion, RestTransitionsAndStillness) {
    RestTracker tracker;
    const struct {
        bool idle, cameToRest;
    } frames[] = {{true, false}, {false, false}, {false, false}, {true, true}, {true, false},
                  {false, false}, {true, true}};
    // The tracker carries its state from frame to frame, so the rows must run in this order. It
    // begins as resting, which is why the first idle frame reports nothing; only a change from
    // moving to idle does.
    for (const auto& f : frames) EXPECT_EQ(tracker.update(f.idle), f.cameToRest);
    // Shifts of 0.001 on two axes at once still count as still, while 0.002 on a single axis does
    // not.
    EXPECT_TRUE(IconMotion::isStill(vec3d(1, 1, 1), vec3d(1.001f, 0.999f, 1)));
    EXPECT_FALSE(IconMotion::isStill(vec3d(1, 1, 1), vec3d(1, 1, 1.002f)));
}

}  // namespace
