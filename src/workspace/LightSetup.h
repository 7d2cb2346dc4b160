// The room's directional light from the theme: its direction by preset (three fixed ones and the
// user's two angles) and its colours. The light vector points towards the light; the light shines
// along its negation.
#pragma once

#include "base/AnglePair.h"
#include "base/Color.h"
#include "base/vec3d.h"

#include <cstdint>

class LightSetup {
public:
    static constexpr int32_t kUserPreset = 3;
    // The icons' environment map follows a changing light at most this often (ms).
    static constexpr uint32_t kEnvMapInterval = 50;

    // The light vector of a preset; presets without a vector (the user preset without angles,
    // unknown numbers) keep the current one.
    static vec3d direction(int32_t preset, const AnglePair* angles, const vec3d& current);
    // Diffuse = the colour's components / 255; ambient = diffuse x percent / 100.
    static void colours(const ColorARGB& colour, int32_t ambientPercent, Color& diffuse, Color& ambient);
};
