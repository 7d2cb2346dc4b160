// The frame pass of the entities on the device: each mesh group's buffers bound once, its part
// octree walked against the camera frustum, every visible part drawn with its own states, then
// the states the parts change put back to the engine's defaults.
#include "render/CD3D.h"
#include "render/Camera.h"
#include "render/EntityMeshPart.h"
#include "render/Frustum.h"
#include "render/MeshGroup.h"
#include "render/Projector.h"
#include "render/win32/PartDrawing.h"

#include <d3d9.h>

#include <cstring>

namespace {

DWORD floatBits(float f) {
    DWORD bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

void bindGroup(IDirect3DDevice9* device, const MeshGroup& group) {
    device->SetStreamSource(0, group.vertexBuffer, 0, 32);
    device->SetIndices(group.indexBuffer);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
}

}  // namespace

void Entity::renderParts(int withProjectors) {
    IDirect3DDevice9* device = CD3D::getDevice();
    if (!device) return;
    CD3D& d3d = CD3D::get();
    Camera& camera = Camera::get();
    device->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    for (List<MeshGroup*>::Node* n = MeshGroup::instances().first(); n; n = n->next) {
        MeshGroup* group = n->element;
        if (!group->octree) continue;
        bindGroup(device, *group);
        group->renderOctreeSimple(group->octree, 0);
    }
    if (withProjectors) Projector::renderPass();
    if (camera.fogEnabled) device->SetRenderState(D3DRS_RANGEFOGENABLE, TRUE);
    device->SetRenderState(D3DRS_CULLMODE, static_cast<DWORD>(d3d.cullMode));
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetSamplerState(0, D3DSAMP_MIPMAPLODBIAS, floatBits(camera.mipLodBias));
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    device->SetRenderState(D3DRS_NORMALIZENORMALS, FALSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
}

void MeshGroup::renderOctreeSimple(PartTree::Node* node, int insideKnown) {
    if (!insideKnown) {
        int test = Frustum::testBox(node->box, Camera::get().frustum);
        if (test == Frustum::kOutside) return;
        if (test == Frustum::kInside) insideKnown = 1;
    }
    const uint32_t hiddenGroups = CD3D::get().hiddenGroups;
    for (List<Entity::MeshPart*>::Node* n = node->elements.first(); n; n = n->next) {
        Entity::MeshPart* part = n->element;
        const Entity* entity = part->entity;
        if ((entity->groupBits & hiddenGroups) != 0 || entity->hidden || part->hidden ||
            entity->visibility == Frustum::kOutside)
            continue;
        part->render();
    }
    for (PartTree::Node* child : node->children)
        if (child) renderOctreeSimple(child, insideKnown);
}

void Entity::MeshPart::render() {
    IDirect3DDevice9* device = CD3D::getDevice();
    if (!device) return;
    CD3D& d3d = CD3D::get();
    Camera& camera = Camera::get();
    DWORD cull = twoSided ? static_cast<DWORD>(D3DCULL_NONE)
                          : static_cast<DWORD>(reversedCull ? d3d.reversedCullMode : d3d.cullMode);
    device->SetRenderState(D3DRS_CULLMODE, cull);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, alphaTest);
    device->SetRenderState(D3DRS_ALPHAREF, alphaRef);
    device->SetRenderState(D3DRS_SRCBLEND, srcBlend);
    device->SetRenderState(D3DRS_DESTBLEND, destBlend);
    device->SetRenderState(D3DRS_ZWRITEENABLE, zWrite);
    if (!fogEnabled && camera.fogEnabled) camera.suspendFog(0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, alphaBlend);
    device->SetRenderState(D3DRS_TEXTUREFACTOR, static_cast<DWORD>(alpha) << 24);
    device->SetSamplerState(0, D3DSAMP_MIPMAPLODBIAS, floatBits(mipBias + camera.mipLodBias));
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, addressMode);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, addressMode);
    device->SetSamplerState(0, D3DSAMP_BORDERCOLOR, borderColor.value);
    d3d.setMaterial(material);
    device->SetTransform(D3DTS_WORLD, reinterpret_cast<const D3DMATRIX*>(drawMatrix));
    textures[0].bind(0);
    for (uint32_t stage = 1; stage < 4; ++stage)
        if (!textures[stage].isDefault()) textures[stage].bind(stage);
    if (preDrawCallback) preDrawCallback(this);
    drawPartGeometry(device, *this);
    if (postDrawCallback) postDrawCallback(this);
    device->SetTexture(1, nullptr);
    device->SetTexture(2, nullptr);
    device->SetTexture(3, nullptr);
}

void MeshGroup::releaseBuffers() {
    if (vertexBuffer) vertexBuffer->Release();
    if (indexBuffer) indexBuffer->Release();
    vertexBuffer = nullptr;
    indexBuffer = nullptr;
}
