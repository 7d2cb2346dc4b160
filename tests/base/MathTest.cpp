/*
 * Checks the table-based square root for exact values, relative error and bit patterns, then the
 * random numbers and the thin scalar wrappers. The root tests call fastSqrt without an init call,
 * so its table must be ready before any test runs.
 */
#include "base/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

TEST(MathTest, FastSqrtIsExactAtEvenPowersOfTwo) {
    struct Case { float x, root; } cases[] = {
        {4.0f, 2.0f}, {0.25f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {16.0f, 4.0f}, {1.0f / 64, 0.125f},
    };
    for (const Case& c : cases) EXPECT_EQ(Math::fastSqrt(c.x), c.root) << c.x;
}

TEST(MathTest, FastSqrtStaysWithinItsPrecisionOverAWideSweep) {
    // The allowed relative error is 2 to the power -15, about 0.00003.
    const double bound = std::ldexp(1.0, -15);
    double worst = 0.0;
    // Growing by a factor spreads some 39,500 samples evenly over twelve decades, so small and
    // large exponents are tested alike.
    for (double x = 1e-6; x < 1e6; x *= 1.0007) {
        float xf = static_cast<float>(x);
        // The reference root is taken from the rounded float; using x would count its rounding as
        // an error of fastSqrt.
        double exact = std::sqrt(static_cast<double>(xf));
        double error = std::fabs(Math::fastSqrt(xf) - exact) / exact;
        if (error > worst) worst = error;
        ASSERT_LT(error, bound) << "x = " << xf;
    }
    EXPECT_GT(worst, 0.0);  // the low mantissa bits really are dropped
    EXPECT_NEAR(Math::fastSqrt(2.0f), std::sqrt(2.0), std::sqrt(2.0) * bound);
}

TEST(MathTest, InitFastSqrtRewritesTheSameTable) {
    float before = Math::fastSqrt(3.0f);
    Math::initFastSqrt();
    EXPECT_EQ(Math::fastSqrt(3.0f), before);
}

TEST(MathTest, RandomUnitStaysInTheUnitRangeAndCoversIt) {
    std::srand(12345);
    // Both start outside the unit range, so the first draw replaces them.
    float lowest = 2.0f, highest = -1.0f;
    for (int i = 0; i < 200000; ++i) {
        float v = Math::randomUnit();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        if (v < lowest) lowest = v;
        if (v > highest) highest = v;
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
}

TEST(MathTest, ScalarHelpers) {
    float negative = -2.5f;
    EXPECT_EQ(Math::absf(negative), 2.5f);
    EXPECT_EQ(Math::floorf(-1.5f), -2.0f);
    EXPECT_FLOAT_EQ(Math::fpow(2.0f, 10.0f), 1024.0f);
    EXPECT_FLOAT_EQ(Math::fcos(0.0f), 1.0f);
    EXPECT_NEAR(Math::fsin(1.5707964f), 1.0f, 1e-6f);
    EXPECT_EQ(Math::sqrtf(9.0f), 3.0f);
}

// The table holds correctly rounded roots, so both builds give the very same bits.
TEST(MathTest, FastSqrtBitsAgreeAcrossBuilds) {
    struct Case { float x; uint32_t bits; } cases[] = {
        {3.0f, 0x3FDDB3D7u}, {1e-5f, 0x3B4F3DCDu}, {12345.678f, 0x42DE387Au},
    };
    for (const Case& c : cases) {
        float r = Math::fastSqrt(c.x);
        uint32_t bits;
        // Copying the bytes compares the exact pattern, which a tolerance or a printed value would
        // hide.
        std::memcpy(&bits, &r, 4);
        EXPECT_EQ(bits, c.bits) << c.x;
    }
}
