// The engine's planar stencil reflection: marks the mirror surface in the stencil buffer and
// draws the scene reflected through the mirror plane where the mark is.
#pragma once

#include "base/Plane.h"
#include "base/matrix4d.h"

class Mirror {
public:
    using DrawCallback = void (*)();

    Plane plane;
    // The same normal with d negated; its point is -d x normal.
    Plane reflectedPlane;
    matrix4d reflection;

    Mirror() = default;
    void set(const Plane& p);
    // Windows build: the stencil mark, then the reflected scene.
    static void render(Mirror* mirror, DrawCallback drawSurface, DrawCallback drawScene);
};
