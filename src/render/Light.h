// The scene's one directional light, Direct3D light 0. It shines from position towards the
// origin; the workspace sets position and colours from the settings and the theme.
#pragma once

#include "base/Color.h"
#include "base/vec3d.h"

class Light {
public:
    vec3d position;
    Color diffuse;
    Color ambient;

    Light();
    static Light& get();

    vec3d getDirection() const { return -position; }
    // Light 0 of the device becomes this light and is enabled.
    void apply() const;
};
