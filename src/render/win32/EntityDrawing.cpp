// The mesh pass of the entity render on the device: each run's parts in the batcher's draws (alike
// parts in one call from world-space vertices, a part with a clip plane alone), then the states
// the parts change put back to the engine's defaults. Which parts are drawn is decided by
// FramePass.
#include "render/win32/BackendDrawing.h"

#include "render/CD3D.h"
#include "render/Camera.h"
#include "render/EntityMeshPart.h"
#include "render/MeshGroup.h"
#include "render/win32/PartDrawing.h"

#include <cstring>

namespace {

DWORD floatBits(float f) {
    DWORD bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// The states of a draw are its first part's: the batcher put only parts that set the same
// states into one draw.
void drawParts(IDirect3DDevice9* device, const PartBatcher::Draw& draw) {
    CD3D& d3d = CD3D::get();
    Camera& camera = Camera::get();
    Entity::MeshPart& part = *draw.parts.front();
    DWORD cull = part.twoSided ? static_cast<DWORD>(D3DCULL_NONE)
                               : static_cast<DWORD>(part.reversedCull ? d3d.reversedCullMode : d3d.cullMode);
    device->SetRenderState(D3DRS_CULLMODE, cull);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, part.alphaTest);
    device->SetRenderState(D3DRS_ALPHAREF, part.alphaRef);
    device->SetRenderState(D3DRS_SRCBLEND, part.srcBlend);
    device->SetRenderState(D3DRS_DESTBLEND, part.destBlend);
    device->SetRenderState(D3DRS_ZWRITEENABLE, part.zWrite);
    if (!part.fogEnabled && camera.fogEnabled) camera.suspendFog(0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, part.alphaBlend);
    device->SetRenderState(D3DRS_TEXTUREFACTOR, static_cast<DWORD>(part.alpha) << 24);
    device->SetSamplerState(0, D3DSAMP_MIPMAPLODBIAS, floatBits(part.mipBias + camera.mipLodBias));
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, part.addressMode);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, part.addressMode);
    device->SetSamplerState(0, D3DSAMP_BORDERCOLOR, part.borderColor.value);
    d3d.setMaterial(part.material);
    part.textures[0].bind(0);
    for (uint32_t stage = 1; stage < 4; ++stage)
        if (!part.textures[stage].isDefault()) part.textures[stage].bind(stage);
    if (part.preDrawCallback) part.preDrawCallback(&part);
    drawBatched(device, draw);
    if (part.postDrawCallback) part.postDrawCallback(&part);
    device->SetTexture(1, nullptr);
    device->SetTexture(2, nullptr);
    device->SetTexture(3, nullptr);
}

}  // namespace

void drawMeshPass(IDirect3DDevice9* device, const DrawList& list) {
    CD3D& d3d = CD3D::get();
    Camera& camera = Camera::get();
    device->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    for (const DrawList::Run& run : list.runs())
        for (const PartBatcher::Draw& draw : partBatcher().meshPassDraws(run)) drawParts(device, draw);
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
