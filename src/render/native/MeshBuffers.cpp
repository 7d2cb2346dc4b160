// Native half of MeshBuffers, the engine's buffer creation (split class; new device code uses
// RenderBackend): there is no device, so no buffers.
#include "render/MeshBuffers.h"

IDirect3DVertexBuffer9* MeshBuffers::createVertexBuffer(int, uint32_t, uint32_t, uint32_t, Fill, void*) {
    return nullptr;
}

IDirect3DIndexBuffer9* MeshBuffers::createIndexBuffer(int, uint32_t, uint32_t, const void*) {
    return nullptr;
}

void MeshBuffers::release(IDirect3DVertexBuffer9*& vertices, IDirect3DIndexBuffer9*& indices) {
    vertices = nullptr;
    indices = nullptr;
}
