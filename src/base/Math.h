// Scalar helpers of the engine, all on single-precision floats: the standard functions with float
// arguments, a 15-bit pseudo-random unit value and the table-driven fast square root that the
// per-frame lengths and distances use.
#pragma once

#include <cstdint>

class Math {
public:
    static float fcos(float radians);
    static float fsin(float radians);
    static float fpow(float base, float exponent);
    static float floorf(float value);
    static float sqrtf(float value);
    static float absf(float& value);

    // A pseudo-random value from 0 to 1 inclusive, from the run-time library's generator
    // (seeded by the device set-up). Only the low 15 bits of rand() are used, so the values
    // are the same on msvcrt (RAND_MAX 32767) and on glibc (RAND_MAX 2^31 - 1).
    static float randomUnit();

    // Square root through one table lookup: exact for even powers of two, relative error below
    // 2^-15 otherwise (the lowest 8 mantissa bits of the argument are ignored). Valid for
    // positive normal numbers; 0 gives 0.
    static float fastSqrt(float value);

    // Fills the table with the correctly rounded roots' mantissas. The table is also filled
    // during static initialisation, so calling this again only rewrites the same values.
    static void initFastSqrt();

    static constexpr int kFastSqrtTableSize = 65536;
};
