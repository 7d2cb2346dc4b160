// The room light's direction and colours.
#include "workspace/LightSetup.h"

#include "base/Log.h"
#include "base/matrix4d.h"

#include <cmath>

namespace {
vec3d unit(float x, float y, float z) {
    // The exact root: the fast one is too coarse for a light that is stored and compared.
    const float n = std::sqrt(x * x + y * y + z * z);
    return vec3d(x / n, y / n, z / n);
}
}  // namespace

vec3d LightSetup::direction(int32_t preset, const AnglePair* angles, const vec3d& current) {
    switch (preset) {
        case 0: return unit(-0.7f, -0.5f, -1.0f);
        case 1: return unit(-0.2f, -0.2f, -1.0f);
        case 2: return unit(-0.4f, 0.4f, -1.0f);
        case kUserPreset:
            if (angles) {
                matrix4d x, y;
                x.setRotationX(float(angles->vertical));
                y.setRotationY(float(angles->horizontal));
                const matrix4d m = x * y;
                return vec3d(m.m[2][0], m.m[2][2], m.m[2][1]);
            }
            return current;
        default:
            Log::info("Light direction preset %d is unknown; the direction stays.", int(preset));
            return current;
    }
}

void LightSetup::colours(const ColorARGB& colour, int32_t ambientPercent, Color& diffuse, Color& ambient) {
    diffuse = Color(colour);
    ambient = diffuse * (float(ambientPercent) * 0.01f);
}
