// The engine light.
#include "render/Light.h"

#include "render/RenderBackend.h"

// Colour arguments start with alpha, so ambient is opaque 0.3 grey; the light shines along -x.
Light::Light()
    : position(1.0f, 0.0f, 0.0f), diffuse(1.0f, 1.0f, 1.0f, 1.0f), ambient(1.0f, 0.3f, 0.3f, 0.3f) {}

Light& Light::get() {
    static Light light;
    return light;
}

void Light::apply() const { RenderBackend::current().setLight(*this); }
