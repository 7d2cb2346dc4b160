// The billboards' shared quad in a managed vertex buffer and the billboard draw.
#include "render/Billboard.h"

#include "base/Log.h"
#include "render/CD3D.h"
#include "render/Camera.h"
#include "render/win32/D3DConvert.h"
#include "render/win32/SceneScope.h"

#include <cstring>

namespace {

// Draws a billboard by placing one shared unit of geometry with the billboard's own world matrix,
// so the vertex buffer is filled once and never changed per billboard. initQuad must have
// succeeded before render draws anything; until then render returns at once. A draw sets the
// states the billboard asks for, issues two triangles inside a scene, and then writes the engine's
// usual values back without reading the earlier ones.
const DWORD kQuadFormat = D3DFVF_XYZ | D3DFVF_TEX1;
// Position (12 bytes) plus one texture coordinate (8); it has to agree with kQuadFormat and with
// the data from quadVertices().
const UINT kQuadStride = 20;

// Hands out the static pointer by reference, so that initQuad can store the buffer and releaseQuad
// can pass the pointer itself to releaseCom.
IDirect3DVertexBuffer9*& quadBuffer() {
    static IDirect3DVertexBuffer9* buffer = nullptr;
    return buffer;
}

// Direct3D takes float states as a DWORD holding the same bits, not a converted number: 1.0f must
// arrive as 0x3F800000, not as 1.
DWORD floatBits(float value) {
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

void Billboard::initQuad() {
    IDirect3DDevice9* device = CD3D::getDevice();
    if (quadBuffer() || !device) return;
    IDirect3DVertexBuffer9* buffer = nullptr;
    // A managed buffer survives a device reset, so the quad need not be filled again after one.
    HRESULT hr = device->CreateVertexBuffer(kQuadBytes, D3DUSAGE_WRITEONLY, kQuadFormat, D3DPOOL_MANAGED,
                                            &buffer, nullptr);
    if (FAILED(hr) || !buffer) {
        Log::write("Error in Billboard::initQuad(): CreateVertexBuffer failed (0x%08lX).\n",
                   static_cast<unsigned long>(hr));
        return;
    }
    void* data = nullptr;
    hr = buffer->Lock(0, kQuadBytes, &data, 0);
    if (FAILED(hr) || !data) {
        Log::write("Error in Billboard::initQuad(): Lock failed (0x%08lX).\n", static_cast<unsigned long>(hr));
        buffer->Release();
        return;
    }
    std::memcpy(data, quadVertices(), kQuadBytes);
    buffer->Unlock();
    // The buffer is stored only once it is filled. After a failed creation or lock the shared
    // pointer stays null, hasQuad() answers false and a later call can try again.
    quadBuffer() = buffer;
}

void Billboard::releaseQuad() { releaseCom(quadBuffer()); }

bool Billboard::hasQuad() { return quadBuffer() != nullptr; }

void Billboard::render(Billboard* b) {
    IDirect3DDevice9* d = CD3D::getDevice();
    if (!b || !d || !quadBuffer()) return;
    CD3D& engine = CD3D::get();
    Camera& camera = Camera::get();

    d->SetFVF(kQuadFormat);
    d->SetStreamSource(0, quadBuffer(), 0, kQuadStride);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    d->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    d->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    // The quad has a single texture coordinate, so stage 1 must read set 0 as well; each stage
    // then turns it by its own matrix.
    d->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
    for (DWORD s = 0; s < 2; ++s) {
        d->SetSamplerState(s, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        d->SetSamplerState(s, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    }
    // Writes red, green and blue (1 + 2 + 4) and leaves the target's alpha as it was.
    d->SetRenderState(D3DRS_COLORWRITEENABLE, 7);

    {
        SceneScope scene(d);
        d->SetTransform(D3DTS_WORLD, reinterpret_cast<const D3DMATRIX*>(&b->world));
        if (!b->firstTexture.isDefault()) b->firstTexture.bind(0);
        if (!b->secondTexture.isDefault()) b->secondTexture.bind(1);
        d->SetRenderState(D3DRS_CULLMODE,
                          b->twoSided ? static_cast<DWORD>(D3DCULL_NONE) : static_cast<DWORD>(engine.cullMode));
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, b->alphaBlend ? TRUE : FALSE);
        d->SetRenderState(D3DRS_ALPHATESTENABLE, b->alphaTest ? TRUE : FALSE);
        d->SetRenderState(D3DRS_ALPHAREF, b->alphaRef);
        d->SetRenderState(D3DRS_SRCBLEND, static_cast<DWORD>(b->srcBlend));
        d->SetRenderState(D3DRS_DESTBLEND, static_cast<DWORD>(b->destBlend));
        d->SetRenderState(D3DRS_ZENABLE, b->zEnable ? TRUE : FALSE);
        d->SetRenderState(D3DRS_ZWRITEENABLE, b->zWrite ? TRUE : FALSE);
        d->SetRenderState(D3DRS_TEXTUREFACTOR, b->colour);
        d->SetTextureStageState(1, D3DTSS_COLOROP, static_cast<DWORD>(b->secondStageOp));
        // The billboard's bias is added to the camera's: -0.5 on top of -1.0 gives -1.5.
        d->SetSamplerState(0, D3DSAMP_MIPMAPLODBIAS, floatBits(b->mipBias + camera.mipLodBias));
        camera.suspendFog(b->fogEnabled);

        // The flag remembers whether a projection was really pushed, so that the pop below stays
        // paired with it.
        const bool pushed = b->cameraProjection && engine.pushProjection(camera.projection);
        const matrix4d first = textureRotation(b->firstAngle), second = textureRotation(b->secondAngle);
        d->SetTransform(D3DTS_TEXTURE0, reinterpret_cast<const D3DMATRIX*>(&first));
        d->SetTransform(D3DTS_TEXTURE1, reinterpret_cast<const D3DMATRIX*>(&second));
        d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
        if (pushed) engine.popProjection();
    }

    // From here on fixed defaults go back, so a caller's own differing values are lost. The alpha
    // reference, the texture factor and the transforms keep the billboard's values, and the next
    // draw that depends on them must set its own.
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    d->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    d->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    for (DWORD s = 0; s < 2; ++s) {
        d->SetSamplerState(s, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        d->SetSamplerState(s, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    }
    d->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    d->SetRenderState(D3DRS_CULLMODE, static_cast<DWORD>(engine.cullMode));
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d->SetRenderState(D3DRS_ZENABLE, TRUE);
    d->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    d->SetSamplerState(0, D3DSAMP_MIPMAPLODBIAS, floatBits(camera.mipLodBias));
    d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    if (camera.fogEnabled) d->SetRenderState(D3DRS_RANGEFOGENABLE, TRUE);
}
