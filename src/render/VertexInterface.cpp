// The shared defaults answered for components a vertex layout does not have.
#include "render/VertexInterface.h"

vec3d& VertexInterface::defaultPosition() {
    static vec3d position;
    return position;
}

vec3d& VertexInterface::defaultNormal() {
    static vec3d normal;
    return normal;
}

vec2d& VertexInterface::defaultTexCoord() {
    static vec2d texCoord;
    return texCoord;
}

uint32_t& VertexInterface::defaultColor() {
    static uint32_t color = 0;
    return color;
}
