/*
 * Pins the shadow arithmetic with tables and boundary values passed straight to ShadowRules:
 * texture edge per size class, cell per coordinate, fade over distance, and the tolerances past
 * which a light counts as changed.
 */
#include "render/ShadowRules.h"

#include <gtest/gtest.h>

TEST(ShadowRulesTest, EdgeBySizeClass) {
    struct Row {
        int32_t sizeClass;
        uint32_t edge;
    } rows[] = {{0, 16}, {1, 32}, {2, 64}, {3, 128}, {4, 256}, {5, 64}, {-1, 64}};
    // Classes 0 to 4 double from 16, that is 16 << sizeClass; 5 and -1 fall outside and give 64,
    // the second argument.
    for (const Row& r : rows) EXPECT_EQ(ShadowRules::edgeOf(r.sizeClass, 64), r.edge) << r.sizeClass;
}

// Cells truncate toward the origin's side the way the shadow octree counts them, so that -256
// lies in cell -2 and every point of (-256, 0) in cell -1.
TEST(ShadowRulesTest, CellsOfCoordinates) {
    struct Row {
        float c;
        int32_t cell;
    } rows[] = {{0, 0}, {255.9f, 0}, {256, 1}, {-0.5f, -1}, {-255.9f, -1}, {-256, -2}, {-513, -3}};
    // Differs from floor at negative multiples: -256 / 256 = -1 goes to -2, while -513 gives -3
    // either way.
    for (const Row& r : rows) EXPECT_EQ(ShadowRules::cellOf(r.c), r.cell) << r.c;
}

TEST(ShadowRulesTest, FadeAndStrength) {
    const float radius2 = 100.0f * 100.0f, gain = 1.0f / 0.28f;
    EXPECT_FLOAT_EQ(ShadowRules::fadeIntensity(radius2, radius2, gain, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(ShadowRules::fadeIntensity(radius2 * 1.5f, radius2, gain, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(ShadowRules::fadeIntensity(0.0f, radius2, gain, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(ShadowRules::fadeIntensity(0.0f, radius2, gain, 0.5f), 0.5f);
    // (1 - 0.9) / 0.28 is about 0.357; at distance 0 the same formula gives 3.57, which is cut to
    // 1.
    EXPECT_NEAR(ShadowRules::fadeIntensity(radius2 * 0.9f, radius2, gain, 1.0f), 0.1f / 0.28f, 1e-5f);
    EXPECT_EQ(ShadowRules::clampStrength(-2.0f), 0.0f);
    EXPECT_EQ(ShadowRules::clampStrength(3.0f), 1.0f);
    EXPECT_EQ(ShadowRules::clampStrength(0.25f), 0.25f);
}

TEST(ShadowRulesTest, LightChangesAgainstTolerances) {
    const float direction = ShadowRules::directionTolerance(31999, 31999, 31999);
    EXPECT_NEAR(direction, 3 * 31999 * 5e-10f, 1e-10f);
    EXPECT_NEAR(ShadowRules::colourTolerance(0), 0.62f, 1e-6f);
    EXPECT_NEAR(ShadowRules::colourTolerance(32767), 1.02f, 1e-6f);

    const vec3d light(0, 0, -1);
    EXPECT_FALSE(ShadowRules::directionChanged(light, light, 1e-6f));
    vec3d tilted(0.01f, 0, -1);
    tilted.normalize();
    EXPECT_TRUE(ShadowRules::directionChanged(light, tilted, 1e-6f));
    // The tilt is 0.01 in x, yet stays within 1e-3: the measure has to be of second order, such as
    // the squared distance of about 1e-4.
    EXPECT_FALSE(ShadowRules::directionChanged(light, tilted, 1e-3f));

    const Color snapshot(1, 0.5f, 0.5f, 0.5f);
    EXPECT_FALSE(ShadowRules::colourChanged(snapshot, Color(0, 0.5f, 0.5f, 0.5f), 0.62f)) << "alpha is ignored";
    // Differences add up over red, green and blue: 0.3 + 0.3 = 0.6 stays below 0.62, three times
    // 0.3 = 0.9 does not.
    EXPECT_FALSE(ShadowRules::colourChanged(snapshot, Color(1, 0.8f, 0.8f, 0.5f), 0.62f));
    EXPECT_TRUE(ShadowRules::colourChanged(snapshot, Color(1, 0.8f, 0.8f, 0.8f), 0.62f));
}
