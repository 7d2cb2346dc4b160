// The portable rules of the entity shadows.
#include "render/ShadowRules.h"

#include <cmath>

// Stateless arithmetic for shadow map sizes, cells, fading and redraw tests, each result depending
// on the arguments alone. For a base of 256, classes 0 to 4 give 64, 128, 256, 512 and 1024.
uint32_t ShadowRules::edgeOf(int32_t sizeClass, uint32_t base) {
    switch (sizeClass) {
    case 0: return base >> 2;
    case 1: return base >> 1;
    case 3: return base * 2;
    case 4: return base << 2;
    default: return base;
    }
}

int32_t ShadowRules::cellOf(float c) {
    if (c >= 0.0f) return static_cast<int32_t>(c / kCellSize);
    // The extra -1 keeps small negative values out of cell 0: -10 gives -1. An exact multiple goes
    // one further, so -256 gives -2.
    return -1 - static_cast<int32_t>(-c / kCellSize);
}

float ShadowRules::clampStrength(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

float ShadowRules::fadeIntensity(float d2, float fadeRadius2, float gain, float strength) {
    const float w = (1.0f - d2 / fadeRadius2) * gain;
    if (w < 0.0f) return 0.0f;
    return w < strength ? w : strength;
}

bool ShadowRules::directionChanged(const vec3d& snapshot, const vec3d& light, float tolerance) {
    return 1.0f - snapshot.dot(light) > tolerance;
}

bool ShadowRules::colourChanged(const Color& snapshot, const Color& colour, float tolerance) {
    return std::fabs(snapshot.r - colour.r) + std::fabs(snapshot.g - colour.g) + std::fabs(snapshot.b - colour.b) >
           tolerance;
}

float ShadowRules::directionTolerance(int r1, int r2, int r3) {
    // Draws from 0 up give at most 95997 x 5e-10, about 0.000048.
    return static_cast<float>(r1 % 32000 + r2 % 32000 + r3 % 32000) * 5e-10f;
}

float ShadowRules::colourTolerance(int r) {
    const float unit = static_cast<float>(r) / 32767.0f;
    // Draws from 0 to 32767 give about 0.62 to 1.02.
    return (unit * 0.04f + 0.062f) / 0.1f;
}
