// The engine's material record, laid out as D3DMATERIAL9 (four colours r, g, b, a and the
// specular power), so the device takes it as it is.
#pragma once

#include "base/Color.h"

class Material {
public:
    Color diffuse;
    Color ambient;
    Color specular;
    Color emissive;
    float power;

    Material() : power(0.0f) { setDefault(); }

    // Diffuse white, ambient 0.6 grey, no specular or emissive part.
    void setDefault() {
        diffuse = Color(1.0f, 1.0f, 1.0f, 1.0f);
        ambient = Color(1.0f, 0.6f, 0.6f, 0.6f);
        specular = Color(0.0f, 0.0f, 0.0f, 0.0f);
        emissive = Color(0.0f, 0.0f, 0.0f, 0.0f);
        power = 0.0f;
    }
};

static_assert(sizeof(Material) == 68, "Material must match D3DMATERIAL9");
