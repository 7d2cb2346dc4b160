// The engine's vertex layouts and their Direct3D flexible vertex format codes. The codes are kept
// as plain numbers so that portable code needs no Direct3D header; each layout's size is its
// vertex buffer stride.
#pragma once

#include "base/vec2d.h"
#include "base/vec3d.h"

#include <cstddef>
#include <cstdint>

namespace VertexFormat {
// The FVF bits the engine uses (D3DFVF_*).
constexpr uint32_t xyz = 0x002;
constexpr uint32_t xyzrhw = 0x004;
constexpr uint32_t normal = 0x010;
constexpr uint32_t diffuse = 0x040;
constexpr uint32_t tex1 = 0x100;
constexpr uint32_t positionMask = 0x400E;  // D3DFVF_POSITION_MASK
constexpr uint32_t texCountMask = 0xF00;   // D3DFVF_TEXCOUNT_MASK

// Position, normal, one texture coordinate: every entity mesh, the room and the picture frame.
constexpr uint32_t mesh = xyz | normal | tex1;
constexpr uint32_t billboard = xyz | tex1;
constexpr uint32_t particle = xyz | diffuse | tex1;
constexpr uint32_t screen = xyzrhw | tex1;
constexpr uint32_t lassoDot = xyzrhw;
constexpr uint32_t linePoint = xyz;
}  // namespace VertexFormat

// The 32-byte layout of the meshes: position at 0, normal at 12, texture coordinate at 24. The
// entity meshes, the room and the picture frame each derive their own vertex type from it.
struct MeshVertexLayout {
    vec3d position;
    vec3d normal;
    vec2d texCoord;
};

// Billboards and the sun sprite.
struct BillboardVertex {
    static constexpr uint32_t format = VertexFormat::billboard;
    vec3d position;
    vec2d texCoord;
};

// Particle swarms; colour is a D3DCOLOR (0xAARRGGBB).
struct ParticleVertex {
    static constexpr uint32_t format = VertexFormat::particle;
    vec3d position;
    uint32_t color;
    vec2d texCoord;
};

// Widgets and fonts: pre-transformed screen position (x, y, z, rhw).
struct ScreenVertex {
    static constexpr uint32_t format = VertexFormat::screen;
    float x, y, z, rhw;
    vec2d texCoord;
};

// The dots of the lasso.
struct LassoVertex {
    static constexpr uint32_t format = VertexFormat::lassoDot;
    float x, y, z, rhw;
};

// Debug arrows and outlines.
struct LineVertex {
    static constexpr uint32_t format = VertexFormat::linePoint;
    vec3d position;
};

static_assert(sizeof(MeshVertexLayout) == 32, "mesh vertices are 32 bytes");
static_assert(offsetof(MeshVertexLayout, normal) == 12, "normal at 12");
static_assert(offsetof(MeshVertexLayout, texCoord) == 24, "texture coordinate at 24");
static_assert(sizeof(BillboardVertex) == 20, "billboard vertices are 20 bytes");
static_assert(sizeof(ParticleVertex) == 24 && offsetof(ParticleVertex, texCoord) == 16, "particle layout");
static_assert(sizeof(ScreenVertex) == 24, "screen vertices are 24 bytes");
static_assert(sizeof(LassoVertex) == 16, "lasso vertices are 16 bytes");
static_assert(sizeof(LineVertex) == 12, "line points are 12 bytes");
