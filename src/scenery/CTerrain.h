// The engine's height-field terrain: a square grid of 16-bit heights, smoothed into bicubic
// patches and decoded block by block on demand (33 x 33 samples per block of 4 x 4 grid cells),
// with a ray query for picking, a triangle query for the physics and the projectors that fall
// on it. The program has no terrain loader, so the one terrain object stays empty: its queries
// answer nothing and its release traces "No Terrain Available".
//
// Axes: y is up; the terrain square lies in x and z, centred on the origin. Block b covers the
// block column b / N on x and the block row N - 1 - b % N on z. The height grid holds its rows
// (z) one after the other, gridSamples values each.
#pragma once

#include "base/BoundingBox.h"
#include "base/DynArray.h"
#include "base/List.h"
#include "base/vec3d.h"
#include "render/Material.h"
#include "render/StructTexture.h"
#include "scenery/BufferPair.h"
#include "scenery/ProjectorRegistration.h"

#include <cstdint>

struct IDirect3DVertexBuffer9;

class CTerrain {
public:
    static constexpr int kBlockCells = 4;
    static constexpr int kSubSteps = 8;
    static constexpr int kBlockSamples = kBlockCells * kSubSteps + 1;  // 33
    static constexpr int kCacheLimit = 257;
    static constexpr float kHeightUnit = 0.00390628f;
    static constexpr int kMaxDetail = 3;

    // Three vertex numbers into the query's vertex array.
    struct Triangle {
        int32_t indices[3];
    };

    // The output of the triangle query: the physics sets the box, the terrain appends.
    struct TriangleQuery {
        BoundingBox box;
        DynArray<vec3d> vertices{256};
        DynArray<Triangle> triangles{256};
        DynArray<int32_t> numbers{256};
        int32_t vertexCount = 0;
        int32_t triangleCount = 0;
    };

    struct BlockRecord {
        // The block's decoded samples when some other part of the terrain holds them; not owned.
        float* samples = nullptr;
    };

    struct CacheEntry {
        float samples[kBlockSamples][kBlockSamples];
        int32_t blockIndex;
        uint32_t lastUse;
    };

    struct PatchNode {
        uint8_t* data = nullptr;  // owned (new[])
        IDirect3DVertexBuffer9* buffer = nullptr;
        PatchNode* children[4] = {};
    };

    // Milliseconds for the cache's last-use times (the multimedia system time).
    using Clock = uint32_t (*)();

    CTerrain();
    ~CTerrain();
    CTerrain(const CTerrain&) = delete;
    CTerrain& operator=(const CTerrain&) = delete;

    static CTerrain& get();

    // Appends the triangles inside query.box; nothing without a terrain.
    void collectTriangles(TriangleQuery& query);
    // 1 when start -> end hits the terrain (end becomes the hit point, distance its distance from
    // start); else 0. Nothing without a terrain.
    int intersectRay(vec3d* start, vec3d* end, float* distance, int detailLevel);
    // A new registration of the projector with no links yet.
    void registerProjector(Projector* projector);
    // Removes the projector's first registration; nothing when it has none.
    void unregisterEntity(Projector* projector);
    // Releases a loaded terrain; without one traces "No Terrain Available".
    void free();
    bool isLoaded() const { return blockTable != nullptr; }

    // The unit normal of the last triangle the ray query hit.
    static vec3d& hitNormal();

    // The 33 x 33 samples of one block through the bicubic patches of its 4 x 4 grid cells.
    void decodeBlock(int blockIndex, float out[kBlockSamples][kBlockSamples]);
    // The block's samples: from the block table, else the cache, else decoded into the cache;
    // null for an index outside the terrain.
    const float* blockSamples(int blockIndex);
    // The height at global sample position (sx, sz) (0 .. N x 32 on each axis) in grid units.
    float sampleAt(int sx, int sz);

    StructTexture textures[2];
    int32_t blocksPerSide = 0;
    int32_t blockLimit = 0;
    int32_t gridSamples = 0;
    // gridSamples x gridSamples heights, owned.
    uint16_t* heightGrid = nullptr;
    BoundingBox box;
    Material material;
    // blocksPerSide x blocksPerSide records, owned; null while no terrain is loaded.
    BlockRecord* blockTable = nullptr;
    List<CacheEntry*> cache;
    // 16 tables of 9 x 9 products of the cubic Bernstein values at the sub-steps; owned.
    float* basisTables[16] = {};
    float heightScale = 1.0f;
    PatchNode* patchTree = nullptr;
    BufferPairList vertexBuffers;
    BufferPairList indexBuffers;
    List<ProjectorRegistration*> registrations;
    // Start values for a loader; nothing in the program reads them.
    int32_t defaults[9];
    int32_t defaultFlag;
    Clock clock;

private:
    friend struct TerrainGrid;
    void buildBasisTables();
    void freeBasisTables();
    static void deletePatchTree(PatchNode* node);
    float gridHeight(int x, int z) const;
    bool cellHit(int cellX, int cellZ, int cellsPerSide, const vec3d& start, const vec3d& direction,
                 float& t);
};
