// Device vertex and index buffers made from mesh data, on the engine's device (CD3D). Without a
// device (and in the native build) nothing is created and the result is null.
#pragma once

#include <cstdint>

struct IDirect3DVertexBuffer9;
struct IDirect3DIndexBuffer9;

class MeshBuffers {
public:
    // Writes the buffer's bytes into the locked memory.
    using Fill = void (*)(void* target, void* source);

    // A vertex buffer of length bytes (usage, FVF and pool as Direct3D values), filled once; null
    // when the length is 0, there is no device, or creating or locking it fails.
    static IDirect3DVertexBuffer9* createVertexBuffer(int length, uint32_t usage, uint32_t format,
                                                      uint32_t pool, Fill fill, void* source);
    // A 16-bit index buffer holding length bytes copied from indices.
    static IDirect3DIndexBuffer9* createIndexBuffer(int length, uint32_t usage, uint32_t pool,
                                                    const void* indices);
    // Releases both buffers (either may be null) and clears the pointers.
    static void release(IDirect3DVertexBuffer9*& vertices, IDirect3DIndexBuffer9*& indices);
};
