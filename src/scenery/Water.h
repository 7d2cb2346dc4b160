// The engine's water areas: outlines with a surface plane, asked by the physics whether a body's
// box lies in water. The program creates no water area, so every query answers none.
#pragma once

#include "base/BoundingBox.h"
#include "base/Color.h"
#include "base/DynArray.h"
#include "base/List.h"
#include "base/Plane.h"
#include "base/intvec2d.h"
#include "base/matrix4d.h"
#include "base/vec2d.h"
#include "base/vec3d.h"
#include "render/StructTexture.h"
#include "scenery/BufferPair.h"

#include <cstdint>

struct IDirect3DVertexBuffer9;
struct IDirect3DIndexBuffer9;

class Water {
public:
    class Area;

    struct Reflection {
        int32_t flag = 0;
        // Through the plane y = 0.
        matrix4d reflection;
        matrix4d second;
    };

    Water();
    ~Water();
    Water(const Water&) = delete;
    Water& operator=(const Water&) = delete;

    static Water& get();

    // The first area of the second list whose surface is not below the box's minimum y and whose
    // x and z bounds meet the box's (touching counts); its surface plane goes to planeOut when
    // given. False (planeOut untouched) when there is none.
    bool findArea(const BoundingBox& box, Plane* planeOut) const;
    // Frees the water's cell array.
    void clear();
    // Deletes every area of the list.
    static void clearAreas(List<Area*>& list);
    // The engine's shutdown: the cells, the reflection flag, both area lists and both buffer lists.
    void free();

    DynArray<intvec2d> cells{64};
    Reflection reflection;
    List<Area*> areas;
    List<Area*> surfaceAreas;
    ColorARGB color;
    BufferPairList vertexBuffers;
    BufferPairList indexBuffers;
};

class Water::Area {
public:
    struct Dot {
        vec2d position;
        vec2d direction;
        uint32_t value = 0;
    };
    struct Surface {
        Plane plane;
    };

    Area() = default;
    ~Area();
    Area(const Area&) = delete;
    Area& operator=(const Area&) = delete;

    DynArray<Dot> outline{16};
    DynArray<vec3d> positions{16};
    DynArray<vec2d> texCoords{16};
    DynArray<uint16_t> indices{16};
    IDirect3DVertexBuffer9* vertexBuffer = nullptr;
    IDirect3DIndexBuffer9* indexBuffer = nullptr;
    StructTexture textures[2];
    BoundingBox bounds;
    float surfaceHeight = 0.0f;
    // Owned.
    Surface* surface = nullptr;
};
