// One part's draw call with its clip plane, shared by the entity, shadow and projector passes.
#include "render/win32/PartDrawing.h"

#include "render/CD3D.h"
#include "render/FrameCounters.h"
#include "render/MeshGroup.h"
#include "render/win32/SceneScope.h"

namespace {

// Issues the draw and nothing more: buffers, vertex format and world matrix must be on the device
// already. The triangle count rises after the scene is known to be open, so a skipped draw isn't
// counted.
void drawGroup(IDirect3DDevice9* device, const MeshGroup& group) {
    if (!group.vertexBuffer || !group.indexBuffer) return;
    SceneScope scene(device);
    if (!scene.isOpen()) return;
    FrameCounters::get().partTriangles += group.triangleCount;
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, static_cast<UINT>(group.vertexCount), 0,
                                 static_cast<UINT>(group.triangleCount));
}

}  // namespace

// The stride of 32 must match the vertex format: three floats of position, three of normal and two
// of texture coordinates make 12 + 12 + 8 bytes.
void bindPartBuffers(IDirect3DDevice9* device, const MeshGroup& group) {
    device->SetStreamSource(0, group.vertexBuffer, 0, 32);
    device->SetIndices(group.indexBuffer);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
}

void drawPartGeometry(IDirect3DDevice9* device, const Entity::MeshPart& part) {
    if (!part.clipPlaneEnabled) {
        drawGroup(device, *part.group);
        return;
    }
    // A reference to the engine's shared count, so a nested pass sees the plane taken here. With 2
    // planes in use it becomes 3, the part's plane goes to index 2 and the enable mask is 7;
    // afterwards the count is 2 again and the mask 3.
    int32_t& count = CD3D::get().clipPlaneCount;
    ++count;
    // The plane's normal and d are the device's four coefficients (kept: n . X + d >= 0).
    const float coefficients[4] = {part.clipPlane.normal.x, part.clipPlane.normal.y, part.clipPlane.normal.z,
                                   part.clipPlane.d};
    device->SetClipPlane(static_cast<DWORD>(count - 1), coefficients);
    device->SetRenderState(D3DRS_CLIPPLANEENABLE, (1u << count) - 1);
    drawGroup(device, *part.group);
    --count;
    device->SetRenderState(D3DRS_CLIPPLANEENABLE, (1u << count) - 1);
}

PartBatcher& partBatcher() {
    static PartBatcher batcher;
    return batcher;
}

// A draw not in world space uses its first part alone. Its buffers are bound afresh here because a
// preceding world-space draw from memory leaves stream 0 and the index buffer unset.
void drawBatched(IDirect3DDevice9* device, const PartBatcher::Draw& draw) {
    if (draw.parts.empty()) return;
    if (!draw.worldSpace) {
        const Entity::MeshPart& part = *draw.parts.front();
        if (!part.group->vertexBuffer || !part.group->indexBuffer) return;
        bindPartBuffers(device, *part.group);
        device->SetTransform(D3DTS_WORLD, reinterpret_cast<const D3DMATRIX*>(part.drawMatrix));
        drawPartGeometry(device, part);
        return;
    }
    // Fewer than three indices make no triangle, and leaving here avoids a drawing call with a
    // primitive count of zero.
    if (draw.vertices.empty() || draw.indices.size() < 3) return;
    static const matrix4d identity;
    // The batch's vertices are already in world space, so a part's matrix left from an earlier
    // draw would move them a second time.
    device->SetTransform(D3DTS_WORLD, reinterpret_cast<const D3DMATRIX*>(&identity));
    device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    SceneScope scene(device);
    if (!scene.isOpen()) return;
    FrameCounters::get().partTriangles += draw.indices.size() / 3;
    device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(draw.vertices.size()),
                                   static_cast<UINT>(draw.indices.size() / 3), draw.indices.data(),
                                   D3DFMT_INDEX16, draw.vertices.data(), sizeof(Entity::MeshVertex));
}
