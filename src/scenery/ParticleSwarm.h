// Particle swarms and the shared buffers they draw with: one dynamic vertex buffer of 4096
// particle vertices (default pool, re-created after every device reset) and one managed index
// buffer of 1024 quads. The program makes the buffers with the device but creates no swarm.
#pragma once

#include "base/DynArray.h"
#include "base/List.h"
#include "render/StructTexture.h"

#include <cstdint>

struct IDirect3DVertexBuffer9;
struct IDirect3DIndexBuffer9;

class ParticleSwarm {
public:
    static constexpr uint32_t kVertexFormat = 0x142;  // D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1
    static constexpr uint32_t kVertexSize = 24;
    static constexpr int32_t kVertexCount = 4096;
    static constexpr int32_t kQuadCount = 1024;
    static constexpr uint32_t kUsageDynamicWriteOnly = 0x208;  // D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY
    static constexpr uint32_t kPoolDefault = 0;                // D3DPOOL_DEFAULT

    // Makes the vertex buffer (unless it exists) and the index buffer through ParticleDevice; registers the vertex
    // buffer for device resets. A vertex buffer that cannot be made ends it before the index
    // buffer.
    static void init();
    // Releases both buffers and takes every swarm out of the list (deleting the ones it owns).
    static void freeAll();
    // At process exit: every swarm is deleted and the list emptied; the vertex buffer goes too.
    static void clearList();

    static IDirect3DVertexBuffer9*& vertexBuffer();
    static IDirect3DIndexBuffer9*& indexBuffer();
    static List<ParticleSwarm*>& swarms();

    // A swarm enters the swarm list; with listOwns the list deletes it in freeAll.
    explicit ParticleSwarm(bool listOwns);
    // Lets the texture go and leaves the list (without being deleted again).
    ~ParticleSwarm();
    ParticleSwarm(const ParticleSwarm&) = delete;
    ParticleSwarm& operator=(const ParticleSwarm&) = delete;

    StructTexture texture;
    List<ParticleSwarm*>::Node* node = nullptr;
    int32_t listOwned = 0;
    DynArray<void*> pointers{16};

private:
    // The vertex buffer with the creation arguments of init; false when it could not be made.
    static bool createVertexBuffer();
    friend class ParticleBuffer;
};
