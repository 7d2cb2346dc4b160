// The format-independent accessor of one stored vertex. Mesh tools read and write vertices through
// it without knowing the layout: a component the layout lacks has a null pointer, and its value
// accessor answers a shared zero default (which callers must not write; test the pointer first).
#pragma once

#include "base/vec2d.h"
#include "base/vec3d.h"

#include <cstdint>

class VertexInterface {
public:
    virtual ~VertexInterface() = default;

    virtual vec3d& getPosition() { return defaultPosition(); }
    virtual vec3d* positionPtr() { return nullptr; }
    virtual vec3d& getNormal() { return defaultNormal(); }
    virtual vec3d* normalPtr() { return nullptr; }
    virtual vec2d& getTexCoord() { return defaultTexCoord(); }
    virtual vec2d* texCoordPtr() { return nullptr; }
    virtual uint32_t& getColor() { return defaultColor(); }
    virtual uint32_t* colorPtr() { return nullptr; }

protected:
    static vec3d& defaultPosition();
    static vec3d& defaultNormal();
    static vec2d& defaultTexCoord();
    static uint32_t& defaultColor();
};
