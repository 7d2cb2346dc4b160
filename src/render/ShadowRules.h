// The portable rules of the entity shadows: the map edge of a size class, the shadow cells of a
// coordinate, the fade of a shadow with the camera distance, the global strength and the tests
// that decide whether a baked map must be drawn again for a changed light.
#pragma once

#include "base/Color.h"
#include "base/vec3d.h"

#include <cstdint>

namespace ShadowRules {

// Shadow octree cells are 256 units on every axis.
constexpr float kCellSize = 256.0f;

// base >> 2, base >> 1, base, base x 2, base << 2 for the classes 0 to 4; base for any other.
uint32_t edgeOf(int32_t sizeClass, uint32_t base);

// trunc(c / 256) for c >= 0, -1 - trunc(-c / 256) below 0.
int32_t cellOf(float c);

// The value clamped to [0, 1].
float clampStrength(float value);

// (1 - d2 / fadeRadius2) x gain, 0 when negative, at most strength.
float fadeIntensity(float d2, float fadeRadius2, float gain, float strength);

// 1 - snapshot . light exceeds the tolerance.
bool directionChanged(const vec3d& snapshot, const vec3d& light, float tolerance);
// |dr| + |dg| + |db| exceeds the tolerance; alpha is never compared.
bool colourChanged(const Color& snapshot, const Color& colour, float tolerance);

// The per-shadow tolerances from three and one draws of the run-time library's generator.
float directionTolerance(int r1, int r2, int r3);
float colourTolerance(int r);

}  // namespace ShadowRules
