// Scalar helpers and the fast square-root table.
#include "base/Math.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Entry i < 32768: mantissa of the root of the float with bits 0x40000000 + i * 256 (2 to 4);
// entry 32768 + i: mantissa of the root of 0x3F800000 + i * 256 (1 to 2). The index is the
// argument's lowest exponent bit and its top 15 mantissa bits.
uint32_t g_sqrtTable[Math::kFastSqrtTableSize];

uint32_t floatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float bitsFloat(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

uint32_t rootMantissa(uint32_t argumentBits) {
    return floatBits(std::sqrt(bitsFloat(argumentBits))) & 0x007FFFFFu;
}

// Fills the table before anything of the program runs, so that lengths computed during static
// initialisation or in tests that never set up a device are already right.
struct TableFiller {
    TableFiller() { Math::initFastSqrt(); }
} g_tableFiller;

}  // namespace

float Math::fcos(float radians) { return std::cos(radians); }
float Math::fsin(float radians) { return std::sin(radians); }
float Math::fpow(float base, float exponent) { return std::pow(base, exponent); }
float Math::floorf(float value) { return std::floor(value); }
float Math::sqrtf(float value) { return std::sqrt(value); }
float Math::absf(float& value) { return std::fabs(value); }

float Math::randomUnit() {
    const float unit = 1.0f / 32767.0f;
    return static_cast<float>(std::rand() & 0x7FFF) * unit;
}

float Math::fastSqrt(float value) {
    uint32_t bits = floatBits(value);
    if (bits == 0) return 0.0f;
    uint32_t exponent = (((bits - 0x3F800000u) >> 1) + 0x3F800000u) & 0x7F800000u;
    uint32_t mantissa = g_sqrtTable[(bits >> 8) & 0xFFFFu];
    return bitsFloat(exponent | mantissa);
}

void Math::initFastSqrt() {
    for (uint32_t i = 0; i < 32768u; ++i) {
        g_sqrtTable[i] = rootMantissa(0x40000000u + i * 256u);
        g_sqrtTable[32768u + i] = rootMantissa(0x3F800000u + i * 256u);
    }
}
