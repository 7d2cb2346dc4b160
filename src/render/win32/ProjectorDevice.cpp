// The projector on a texture stage, the states after a projector pass, and the mirror's stencil
// reflection.
#include "render/Mirror.h"
#include "render/Projector.h"

#include "render/CD3D.h"
#include "render/Camera.h"
#include "render/win32/D3DConvert.h"

#include <cstring>
#include <utility>

namespace {

// SetSamplerState takes a DWORD even for float settings, so the bits are copied, not the value
// converted: -0.5 goes through as 0xBF000000, where a plain cast would lose the fraction.
DWORD floatBits(float value) {
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

// The callback starts from default states and the engine's cull mode. The projector's own states
// follow it, so they replace what the callback left in those settings.
void Projector::apply(int stage, Projector* p) {
    IDirect3DDevice9* d = CD3D::getDevice();
    if (!d || !p) return;
    if (p->renderCallback) {
        setDefaultStates(stage);
        d->SetRenderState(D3DRS_CULLMODE, static_cast<DWORD>(CD3D::get().cullMode));
        p->renderCallback(p->renderContext);
        CD3D::get().setProjectiveTextureStage(stage);
    }
    applyStates(stage, p);
}

// Sampler states, texture and texture matrix belong to the given stage, but the blend states and
// the texture factor belong to the whole device. Applying a projector to stage 1 therefore also
// replaces the blending set for one on stage 0.
void Projector::applyStates(int stage, Projector* p) {
    IDirect3DDevice9* d = CD3D::getDevice();
    if (!d || !p) return;
    const DWORD s = static_cast<DWORD>(stage);
    // The projector's bias adds to the camera's: 0.5 on a camera bias of -1 gives -0.5.
    d->SetSamplerState(s, D3DSAMP_MIPMAPLODBIAS, floatBits(p->mipBias + Camera::get().mipLodBias));
    d->SetSamplerState(s, D3DSAMP_MIPFILTER, static_cast<DWORD>(p->mipFilter));
    d->SetSamplerState(s, D3DSAMP_ADDRESSU, static_cast<DWORD>(p->addressU));
    d->SetSamplerState(s, D3DSAMP_ADDRESSV, static_cast<DWORD>(p->addressV));
    d->SetSamplerState(s, D3DSAMP_BORDERCOLOR, p->borderColour);
    d->SetRenderState(D3DRS_TEXTUREFACTOR, textureFactor(p->intensity));
    d->SetRenderState(D3DRS_SRCBLEND, static_cast<DWORD>(p->srcBlend));
    d->SetRenderState(D3DRS_DESTBLEND, static_cast<DWORD>(p->destBlend));
    d->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, p->separateAlphaBlend ? TRUE : FALSE);
    d->SetRenderState(D3DRS_SRCBLENDALPHA, static_cast<DWORD>(p->srcBlendAlpha));
    d->SetRenderState(D3DRS_DESTBLENDALPHA, static_cast<DWORD>(p->destBlendAlpha));
    d->SetRenderState(D3DRS_BLENDOP, static_cast<DWORD>(p->blendOp));
    d->SetRenderState(D3DRS_BLENDOPALPHA, static_cast<DWORD>(p->blendOpAlpha));
    p->texture.bind(s);
    d->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + s),
                    reinterpret_cast<const D3DMATRIX*>(&p->textureMatrix));
}

// Undoes the blending, addressing and mip settings of applyStates, but leaves the bound texture,
// border colour, texture factor and texture matrix as they are. The matrix has no effect while the
// stage's transform flags are disabled.
void Projector::setDefaultStates(int stage) {
    IDirect3DDevice9* d = CD3D::getDevice();
    if (!d) return;
    const DWORD s = static_cast<DWORD>(stage);
    Camera& camera = Camera::get();
    // Stage 0 has no earlier stage to build on, so it takes the vertex colour; later stages take
    // the result of the stage before.
    d->SetTextureStageState(s, D3DTSS_COLORARG2, s == 0 ? D3DTA_DIFFUSE : D3DTA_CURRENT);
    d->SetTextureStageState(s, D3DTSS_TEXCOORDINDEX, s);
    d->SetTextureStageState(s, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    d->SetSamplerState(s, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    d->SetSamplerState(s, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    d->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    // Range fog is switched on here but not off: without fog the device keeps its present setting.
    if (camera.fogEnabled) d->SetRenderState(D3DRS_RANGEFOGENABLE, TRUE);
    d->SetSamplerState(s, D3DSAMP_MIPMAPLODBIAS, floatBits(camera.mipLodBias));
    d->SetSamplerState(s, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, FALSE);
    d->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_ONE);
    d->SetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO);
    d->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    d->SetRenderState(D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD);
}

// Works in two steps: the surface is drawn into the stencil alone, then the scene is drawn with a
// reflected view where the stencil was marked. View, frustum and cull modes are changed for
// drawScene and put back after it. Either callback may be null, which skips its drawing but not
// the state changes.
void Mirror::render(Mirror* mirror, DrawCallback drawSurface, DrawCallback drawScene) {
    IDirect3DDevice9* d = CD3D::getDevice();
    if (!d || !mirror) return;
    CD3D& engine = CD3D::get();
    Camera& camera = Camera::get();
    // Just the stencil is cleared, to 0; the colour and depth already drawn stay. Pixels where the
    // surface passes the depth test are then replaced with the reference value 1, and hidden ones
    // keep 0.
    d->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 0.0f, 0);
    d->SetRenderState(D3DRS_STENCILENABLE, TRUE);
    d->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    d->SetRenderState(D3DRS_STENCILREF, 1);
    d->SetRenderState(D3DRS_STENCILMASK, 0xFFFFFFFF);
    d->SetRenderState(D3DRS_STENCILWRITEMASK, 0xFFFFFFFF);
    d->SetRenderState(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
    d->SetRenderState(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
    d->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE);
    // The reflected scene lies behind the mirror's surface, so depth written by the surface would
    // reject it.
    d->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    engine.applyWorldTransform();
    d->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
    if (drawSurface) drawSurface();
    d->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    d->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    // From here on the stencil is read and no longer changed: pixels holding 1 accept the
    // reflected scene and those holding 0 reject it.
    d->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    d->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);

    matrix4d reflectedView = mirror->reflection * camera.view;
    engine.pushView(reflectedView);
    // The camera's frustum is changed in place, so its planes and their count are saved first.
    // Reflecting it along with the view makes culling in drawScene match what the mirror shows.
    Frustum saved;
    Frustum::copyPlanes(camera.frustum, saved);
    saved.count = camera.frustum.count;
    Frustum::transform(camera.frustum, mirror->reflection);
    // A reflection reverses the winding of triangles. Swapping the engine's two modes, and not
    // just the device state, also reaches drawing code that picks its cull mode from them per
    // part.
    std::swap(engine.cullMode, engine.reversedCullMode);
    d->SetRenderState(D3DRS_CULLMODE, static_cast<DWORD>(engine.cullMode));
    if (drawScene) drawScene();
    // The same swap again restores the original pair, so drawScene has to leave both modes as it
    // found them.
    std::swap(engine.cullMode, engine.reversedCullMode);
    d->SetRenderState(D3DRS_CULLMODE, static_cast<DWORD>(engine.cullMode));
    Frustum::copyPlanes(saved, camera.frustum);
    camera.frustum.count = saved.count;
    engine.popView();
    d->SetRenderState(D3DRS_STENCILENABLE, FALSE);
}
