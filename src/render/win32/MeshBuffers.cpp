// Vertex and index buffers on the Direct3D 9 device: created, locked once, filled and unlocked.
#include "render/MeshBuffers.h"

#include "render/CD3D.h"

#include <d3d9.h>

#include <cstring>

// The returned buffer carries one reference that the caller owns and hands back through release. A
// missing device, a length of zero or less, and a failed create or lock give nullptr, so callers
// have one failure value to test. The fill callback isn't told the length, so it must know from
// source how much it may write.
IDirect3DVertexBuffer9* MeshBuffers::createVertexBuffer(int length, uint32_t usage, uint32_t format,
                                                        uint32_t pool, Fill fill, void* source) {
    IDirect3DDevice9* d = CD3D::getDevice();
    if (!d || length <= 0) return nullptr;
    IDirect3DVertexBuffer9* buffer = nullptr;
    if (FAILED(d->CreateVertexBuffer(static_cast<UINT>(length), usage, format, static_cast<D3DPOOL>(pool),
                                     &buffer, nullptr)))
        return nullptr;
    void* target = nullptr;
    // Offset 0 with size 0 locks the whole buffer. If that fails, the new buffer is released here,
    // as its only pointer is the local one.
    if (FAILED(buffer->Lock(0, 0, &target, 0)) || !target) {
        buffer->Release();
        return nullptr;
    }
    fill(target, source);
    buffer->Unlock();
    return buffer;
}

// The length counts bytes, not indices, and memcpy reads that many from the source: 36 indices of
// 16 bits need a length of 72.
IDirect3DIndexBuffer9* MeshBuffers::createIndexBuffer(int length, uint32_t usage, uint32_t pool,
                                                      const void* indices) {
    IDirect3DDevice9* d = CD3D::getDevice();
    if (!d || length <= 0 || !indices) return nullptr;
    IDirect3DIndexBuffer9* buffer = nullptr;
    if (FAILED(d->CreateIndexBuffer(static_cast<UINT>(length), usage, D3DFMT_INDEX16, static_cast<D3DPOOL>(pool),
                                    &buffer, nullptr)))
        return nullptr;
    void* target = nullptr;
    if (FAILED(buffer->Lock(0, 0, &target, 0)) || !target) {
        buffer->Release();
        return nullptr;
    }
    std::memcpy(target, indices, static_cast<size_t>(length));
    buffer->Unlock();
    return buffer;
}

// Both pointers come in by reference and end as null, so a second call does nothing. Either may be
// null already.
void MeshBuffers::release(IDirect3DVertexBuffer9*& vertices, IDirect3DIndexBuffer9*& indices) {
    if (vertices) vertices->Release();
    if (indices) indices->Release();
    vertices = nullptr;
    indices = nullptr;
}
