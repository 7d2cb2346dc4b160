// The engine's animated sky: a tree of sky meshes, colour records and five preset colours,
// following the engine's light. The program builds no sky mesh; only construction and release run.
#pragma once

#include "base/Color.h"
#include "base/vec3d.h"
#include "render/Mesh.h"
#include "render/VertexFormats.h"

#include <cstdint>

class Light;
struct IDirect3DVertexBuffer9;
struct IDirect3DIndexBuffer9;

class AnimatedSky {
public:
    struct Vertex : MeshVertexLayout {};

    // Each node owns its mesh and both subtrees.
    struct MeshNode {
        Mesh<Vertex>* mesh = nullptr;
        MeshNode* left = nullptr;
        MeshNode* right = nullptr;
        ~MeshNode() {
            delete mesh;
            delete left;
            delete right;
        }
    };

    struct ColourRecord {
        uint8_t* block = nullptr;  // owned (new[])
    };

    static constexpr int kPresetCount = 5;

    AnimatedSky();
    ~AnimatedSky();
    AnimatedSky(const AnimatedSky&) = delete;
    AnimatedSky& operator=(const AnimatedSky&) = delete;

    static AnimatedSky& get();

    // Releases the buffers, deletes the mesh tree, the colour records with their blocks and the
    // block.
    void free();

    MeshNode* meshTree = nullptr;
    int32_t count = 66;
    // colourRecordCount records, owned (new[]).
    ColourRecord* colourRecords = nullptr;
    int32_t colourRecordCount = 0;
    uint8_t* block = nullptr;  // owned (new[])
    IDirect3DVertexBuffer9* vertexBuffer = nullptr;
    IDirect3DIndexBuffer9* indexBuffer = nullptr;
    Light* light;
    vec3d up{0.0f, 1.0f, 0.0f};
    Color presets[kPresetCount];
};
