// The shadow maps on the device: the caster drawn flat grey on opaque black from the light's
// side into the pool entry of the map's edge, and the copy of that map into the baked texture.
#include "render/EntityShadow.h"

#include "render/CD3D.h"
#include "render/Camera.h"
#include "render/EntityMeshPart.h"
#include "render/MeshGroup.h"
#include "render/RenderTexture.h"
#include "render/win32/D3DConvert.h"
#include "render/win32/PartDrawing.h"
#include "render/win32/SceneScope.h"

#include <cstring>

namespace {

// Draws a shadow caster as seen from its projector, flat grey on black, and copies the picture
// into the shadow's own texture. drawMap redirects the device to the pool entry's surface, pushes
// the projector's matrices, sends the parts that are not hidden through drawPart and then undoes
// the states, matrices and target. copyMap reads the same pool surface, so it has to run after
// drawMap and before anything else draws into that entry.
DWORD floatBits(float value) {
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void drawPart(IDirect3DDevice9* d, Entity::MeshPart& part, uint8_t greyLevel) {
    CD3D& engine = CD3D::get();
    Camera& camera = Camera::get();
    const MeshGroup& group = *part.group;
    // Checked before any state is changed, so a part without buffers leaves nothing to undo.
    if (!group.vertexBuffer || !group.indexBuffer) return;
    bindPartBuffers(d, group);
    d->SetTransform(D3DTS_WORLD, reinterpret_cast<const D3DMATRIX*>(part.drawMatrix));
    // A blended part darkens the map less the more transparent it is: alpha 128 with grey level
    // 100 gives 128 * 100 / 255 = 50. Other parts use the level as it is.
    const DWORD grey = part.alphaBlend ? static_cast<DWORD>(part.alpha) * greyLevel / 255u : greyLevel;
    // The level is repeated in red, green and blue and the alpha byte stays zero, so 50 becomes
    // 0x00323232.
    d->SetRenderState(D3DRS_TEXTUREFACTOR, grey | grey << 8 | grey << 16);
    // The alpha test needs the texture's alpha, because that of the texture factor is zero here.
    // Cut-out holes then stay out of the shadow, while the colour still comes from the texture
    // factor.
    if (part.alphaTest) {
        d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        d->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, TRUE);
        d->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_ZERO);
        d->SetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO);
        part.textures[0].bind(0);
    }
    const DWORD cull = part.twoSided ? static_cast<DWORD>(D3DCULL_NONE)
                                     : static_cast<DWORD>(part.reversedCull ? engine.reversedCullMode : engine.cullMode);
    d->SetRenderState(D3DRS_CULLMODE, cull);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, part.alphaTest ? TRUE : FALSE);
    d->SetRenderState(D3DRS_ALPHAREF, part.alphaRef);
    d->SetRenderState(D3DRS_SRCBLEND, static_cast<DWORD>(part.srcBlend));
    d->SetRenderState(D3DRS_DESTBLEND, static_cast<DWORD>(part.destBlend));
    d->SetRenderState(D3DRS_ZWRITEENABLE, part.zWrite ? TRUE : FALSE);
    // Fog stays suspended for the parts that follow; drawMap turns it on again after the last one.
    if (!part.fogEnabled && camera.fogEnabled) camera.suspendFog(0);
    d->SetSamplerState(0, D3DSAMP_MIPMAPLODBIAS, floatBits(part.mipBias + camera.mipLodBias));
    d->SetSamplerState(0, D3DSAMP_ADDRESSU, static_cast<DWORD>(part.addressMode));
    d->SetSamplerState(0, D3DSAMP_ADDRESSV, static_cast<DWORD>(part.addressMode));
    d->SetSamplerState(0, D3DSAMP_BORDERCOLOR, part.borderColor.value);
    engine.setMaterial(part.material);
    drawPartGeometry(d, part);
    // Puts stage 0 back as drawMap prepared it, so the next part does not inherit this texture or
    // its alpha.
    if (part.alphaTest) {
        d->SetTexture(0, nullptr);
        d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
    }
}

}  // namespace

void Entity::Shadow::drawMap(Shadow* s) {
    IDirect3DDevice9* d = CD3D::getDevice();
    if (!d || !s->poolEntry || !s->poolEntry->colourSurface) return;
    CD3D& engine = CD3D::get();
    Camera& camera = Camera::get();

    // The view is worked out from the pose on a copy, so drawing the map does not alter the
    // shadow's own projector.
    Projector working;
    working.projection = s->projector.projection;
    working.pose = s->projector.pose;
    Frustum::copyPlanes(s->projector.frustum, working.frustum);
    working.frustum.count = s->projector.frustum.count;
    working.updateView();

    // No depth surface is bound, which is why the clear covers colour only and depth testing is
    // off below. Returning here is harmless, as no matrix has been pushed yet.
    if (!RenderTexture::useRenderTarget(s->poolEntry->colourSurface, nullptr)) return;
    engine.pushProjection(working.projection);
    engine.pushView(working.view);
    {
        SceneScope scene(d);
        d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    }
    s->caster->preDraw();

    d->SetTexture(0, nullptr);
    d->SetRenderState(D3DRS_ZENABLE, FALSE);
    d->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    // Colour and alpha both come from the texture factor, so textures and lighting do not show in
    // the silhouette.
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
    // Without a depth test the parts simply paint over each other in list order.
    for (auto* n = s->caster->parts.first(); n; n = n->next)
        if (!n->element->hidden) drawPart(d, *n->element, s->grey);

    // From here the states that drawPart changed go back to the engine's defaults before the
    // caster's postDraw runs.
    if (camera.fogEnabled) d->SetRenderState(D3DRS_RANGEFOGENABLE, TRUE);
    d->SetRenderState(D3DRS_CULLMODE, static_cast<DWORD>(engine.cullMode));
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    d->SetSamplerState(0, D3DSAMP_MIPMAPLODBIAS, floatBits(camera.mipLodBias));
    d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    d->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
    s->caster->postDraw();
    d->SetRenderState(D3DRS_ZENABLE, TRUE);
    d->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    d->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, FALSE);
    d->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_ONE);
    d->SetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);

    // Each push above needs its pop, and the previous target returns last; a return added between
    // them would leave later drawing with the projector's matrices.
    engine.popProjection();
    engine.popView();
    RenderTexture::usePrevRenderTarget();
}

void Entity::Shadow::copyMap(Shadow* s) {
    IDirect3DDevice9* d = CD3D::getDevice();
    RenderTexture* entry = s->poolEntry;
    // A shadow whose ownTexture is still the default one is skipped, so the shared default is
    // never written to.
    if (!d || !entry || !entry->colourSurface || !entry->lockSurface || s->ownTexture.isDefault()) return;
    IDirect3DTexture9* own = s->ownTexture.getStored()->texture;
    IDirect3DTexture9* lock = entry->lockTexture.isDefault() ? nullptr : entry->lockTexture.getStored()->texture;
    // A render target cannot normally be locked, so its pixels go to lockSurface first. They are
    // read back through lockTexture, which therefore has to be the texture that owns that surface.
    if (!own || !lock || FAILED(d->GetRenderTargetData(entry->colourSurface, entry->lockSurface))) return;
    D3DSURFACE_DESC desc;
    // The copy takes its row count and length from the shadow's own texture, so a larger one would
    // read past the end of the pool entry's rows.
    if (FAILED(own->GetLevelDesc(0, &desc)) || static_cast<int>(desc.Width) != entry->width ||
        static_cast<int>(desc.Height) != entry->height)
        return;
    // Both textures are treated as four bytes per pixel, so a row of 128 pixels copies 512 bytes,
    // whatever padding the pitch adds.
    D3DLOCKED_RECT from, to;
    if (FAILED(lock->LockRect(0, &from, nullptr, D3DLOCK_READONLY))) return;
    if (FAILED(own->LockRect(0, &to, nullptr, 0))) {
        // The first lock has already succeeded and must not be left open.
        lock->UnlockRect(0);
        return;
    }
    // Row by row: the two locks may have different pitches.
    for (UINT y = 0; y < desc.Height; ++y)
        std::memcpy(static_cast<BYTE*>(to.pBits) + to.Pitch * static_cast<INT>(y),
                    static_cast<const BYTE*>(from.pBits) + from.Pitch * static_cast<INT>(y), desc.Width * 4u);
    own->UnlockRect(0);
    lock->UnlockRect(0);
}
