/*
 * Checks the points DebugDraw computes for an arrow: a shaft from p[0] to p[1], then four barbs
 * stored as pairs that start at the tip.
 */
#include "render/DebugDraw.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(DebugDrawTest, ArrowShaftAndBarbs) {
    vec3d p[DebugDraw::kArrowPoints];
    ASSERT_TRUE(DebugDraw::arrowPoints(vec3d(0, 0, 1), vec3d(0, 0, -1.5f), 1.5f, p));
    EXPECT_EQ(p[0].z, -1.5f);
    EXPECT_EQ(p[1].z, 0.0f);
    for (int barb = 0; barb < 4; ++barb) {
        const vec3d& tip = p[2 + 2 * barb];
        const vec3d& end = p[3 + 2 * barb];
        EXPECT_EQ(tip.z, 0.0f);
        // The barbs reach back and outwards by 0.3 of the arrow's length: 0.3 * 1.5 = 0.45.
        EXPECT_NEAR(end.z, -0.45f, 1e-4f) << barb;
        EXPECT_NEAR(std::sqrt(end.x * end.x + end.y * end.y), 0.45f, 0.45f * 0.01f) << barb;
    }
    // Opposite barbs point to opposite sides.
    EXPECT_NEAR(p[3].x + p[7].x, 0.0f, 1e-4f);
    EXPECT_NEAR(p[5].y + p[9].y, 0.0f, 1e-4f);

    // A longer direction vector scales the arrow, not just the shaft.
    ASSERT_TRUE(DebugDraw::arrowPoints(vec3d(2, 0, 0), vec3d(), 1.0f, p));
    EXPECT_EQ(p[1].x, 2.0f);
    // The length is now 2, so a barb ends at 2 - 0.3 * 2 = 1.4.
    EXPECT_NEAR(p[3].x, 1.4f, 1e-4f);

    // A zero vector has no direction to draw along, so the call reports false.
    EXPECT_FALSE(DebugDraw::arrowPoints(vec3d(), vec3d(1, 2, 3), 1.5f, p));
}
