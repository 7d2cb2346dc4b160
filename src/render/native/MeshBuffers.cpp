// Native stand-in: there is no device, so no buffers.
#include "render/MeshBuffers.h"

namespace {
IDirect3DDevice9*& device() {
    static IDirect3DDevice9* current = nullptr;
    return current;
}
}  // namespace

IDirect3DVertexBuffer9* MeshBuffers::createVertexBuffer(int, uint32_t, uint32_t, uint32_t, Fill, void*) {
    return nullptr;
}

IDirect3DIndexBuffer9* MeshBuffers::createIndexBuffer(int, uint32_t, uint32_t, const void*) {
    return nullptr;
}

void MeshBuffers::setDevice(IDirect3DDevice9* d) {
    device() = d;
}

IDirect3DDevice9* MeshBuffers::getDevice() {
    return device();
}
