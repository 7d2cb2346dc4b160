// Picking and the physics box query over the mesh groups' part octrees. A pick casts the segment
// start -> end into the scene: octree nodes are culled by a ray-box test and by the nearest hit
// found so far, candidate parts by their entity's oriented box; the candidates are tested nearest
// first, in batches of up to 16, against their group's triangle tree in the part's own space. The
// parameter t runs from 0 at the start to 1 at the end, in world and part space alike.
//
// One static query record serves every query, so queries do not nest; a pick calls the hit
// part's mouse callback only after its query has finished, so a callback may pick again.
#pragma once

#include "base/BoundingBox.h"
#include "base/matrix4d.h"
#include "base/vec3d.h"
#include "render/EntityMeshPart.h"
#include "render/MeshTools.h"

#include <vector>

#include <cstdint>

struct PickResult {
    static constexpr int32_t kNothing = 0;
    static constexpr int32_t kMeshPart = 1;
    static constexpr int32_t kTerrain = 2;

    int32_t kind = kNothing;
    Entity::MeshPart* part = nullptr;
};

// What a part's mouse callback is given.
struct PickInfo {
    static constexpr int32_t kPress = 0;
    static constexpr int32_t kContextMenu = 1;
    static constexpr int32_t kOpen = 2;
    static constexpr int32_t kHover = 3;

    vec3d* start;
    // The caller's end point, moved to the hit.
    vec3d* hitPoint;
    int32_t value;
    int32_t event;
};

class Scene {
public:
    // The terrain's ray test: true with the world distance from start when it hits. The scenery
    // module installs it once it has a terrain; without one the terrain is never hit.
    using TerrainRay = bool (*)(const vec3d& start, const vec3d& end, float& distance, int32_t option);
    static TerrainRay& terrainRay();

    // Receives the world corners of each triangle the box query finds.
    using TriangleSink = void (*)(const vec3d& c0, const vec3d& c1, const vec3d& c2, void* context);

    // The nearest hit along start -> end of any mesh part, or of the terrain when that is nearer
    // (the mesh wins a tie). A mesh hit moves end to the hit point and sets distance (when given)
    // to its world distance from start; the hit part's mouse callback is called with value and
    // event.
    static PickResult pick(vec3d* start, vec3d* end, float* distance, int32_t terrainOption, int32_t value,
                           int32_t event);
    // The mesh part of pick: 1 with resultPart, end (= hit point) and distance set on a hit, else 0.
    static int rayCast(vec3d* start, vec3d* end, float* distance, Entity::MeshPart** resultPart);
    // The world corners of every triangle of a part without rigid body whose triangle tree meets
    // the world box (bounds included); parts with a body are the physics engine's own.
    static void collectTriangles(const BoundingBox& queryBox, TriangleSink sink, void* context);

    // A part whose triangles the box query finds, as it stands now: its mesh's world bounds and
    // the inverse of its matrix. A record holds until the part moves or goes.
    struct StaticPart {
        const Entity::MeshPart* part = nullptr;
        BoundingBox bounds;
        matrix4d inverse;
    };
    // Every part collectTriangles would search, in the order it searches them.
    static void staticParts(std::vector<StaticPart>& parts);
    // collectTriangles for one such part alone.
    static void collectTriangles(const StaticPart& part, const BoundingBox& queryBox, TriangleSink sink,
                                 void* context);

    // The hit point of the last rayCast that hit, in the hit part's own space, and its triangle.
    static const vec3d& lastPartSpaceHit();
    static const MeshTools::Triangle* lastTriangle();

    // Ray origin + t x direction against an axis-aligned box: the faces are tried on z, x, then
    // y; a face the ray crosses within its bounds gives a hit with that t (which may be
    // negative); otherwise an origin inside the box gives a hit with t = 0, anything else a miss.
    static bool intersectRayBox(const vec3d& direction, const vec3d& origin, const BoundingBox& box, float& t);
    // The one-sided triangle test: triangles seen from the back (normal (c1 - c0) x (c2 - c0)
    // away from the origin) and nearly parallel ones are missed; a hit needs 0 < t < best.
    static bool intersectTriangle(const vec3d& direction, const vec3d& origin, const MeshTools::Triangle& triangle,
                                  float best, float& t);
};
