// The environment maps on the device: cube textures, depth surfaces, the six face passes, the
// mip levels filled from the pool texture, and the sky sprite's draw.
#include "render/EnvMap.h"

#include "base/Log.h"
#include "render/Billboard.h"
#include "render/CD3D.h"
#include "render/Camera.h"
#include "render/RenderTexture.h"
#include "render/win32/D3DConvert.h"
#include "render/win32/SceneScope.h"

namespace {

// Creates and releases the cube textures of environment maps and renders the surroundings into
// their six faces. createDeviceObjects has to succeed before draw does anything. For each face
// draw sets a view and a frustum, then runs the map's callback and sky, either straight into level
// 0 or into a pool texture that fillLevels scales into every level. The engine's matrices and the
// camera's frustum are borrowed for this and put back afterwards.
struct QuadVertex {
    float x, y, z, rhw, u, v;
};
// The fields must match D3DFVF_XYZRHW with one texture coordinate pair: six floats of four bytes,
// without padding.
static_assert(sizeof(QuadVertex) == 24, "screen quad vertex");

IDirect3DCubeTexture9* cubeOf(EnvMap* map) {
    return map->cubeTexture.isDefault() ? nullptr : map->cubeTexture.getStored()->cubeTexture;
}

// Draws the pool texture on stage 0 into every level of one face as a shrinking screen quad.
void fillLevels(IDirect3DDevice9* d, IDirect3DCubeTexture9* cube, D3DCUBEMAP_FACES face, int edge, int levels) {
    for (int level = 0; level < levels; ++level) {
        IDirect3DSurface9* surface = nullptr;
        // The surface comes with a reference of its own, released at the end of the loop even if
        // it could not become the target. A level that fails is skipped and the others are still
        // filled.
        if (FAILED(cube->GetCubeMapSurface(face, static_cast<UINT>(level), &surface)) || !surface) continue;
        if (RenderTexture::useRenderTarget(surface, nullptr)) {
            d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
            d->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
            d->SetRenderState(D3DRS_ZENABLE, FALSE);
            // Clamping keeps filtering at the quad's border from blending in texels of the
            // opposite edge.
            d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
            d->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
            // The positions are in pixels, so the quad shrinks with the level: an edge of 128
            // gives 16 at level 3.
            const float s = static_cast<float>(edge >> level);
            const QuadVertex quad[4] = {{0, 0, 0, 1, 0, 0}, {s, 0, 0, 1, 1, 0}, {0, s, 0, 1, 0, 1}, {s, s, 0, 1, 1, 1}};
            d->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);
            {
                SceneScope scene(d);
                d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(QuadVertex));
            }
            d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
            d->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
            d->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
            d->SetRenderState(D3DRS_ZENABLE, TRUE);
            d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
            RenderTexture::usePrevRenderTarget();
        }
        surface->Release();
    }
}

}  // namespace

bool EnvMap::hasCubeTexture() const {
    return !cubeTexture.isDefault() && cubeTexture.getStored()->cubeTexture != nullptr;
}

void EnvMap::createDeviceObjects(EnvMap* map) {
    IDirect3DDevice9* device = CD3D::getDevice();
    if (!device || map->edge <= 0) return;
    const UINT edge = static_cast<UINT>(map->edge), levels = static_cast<UINT>(map->levels);
    // Direct3D restores managed textures after a reset by itself. The dynamic map's objects live
    // in the default pool and must be released before a reset and made again after it.
    if (map->kind == kKindStatic) {
        map->cubeTexture.createCubeMap(String("EnvMap"), edge, levels, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
        return;
    }
    if (map->kind != kKindDynamic) return;
    const DWORD usage = D3DUSAGE_RENDERTARGET | (map->mode == kModeAutoMipmaps ? D3DUSAGE_AUTOGENMIPMAP : 0);
    StructTexture::StoredTexture* record = map->cubeTexture.isDefault() ? nullptr : map->cubeTexture.getStored();
    // The record outlives releaseDeviceObjects, so after a reset the new cube goes into the same
    // record and whatever refers to it stays valid.
    if (record && !record->cubeTexture) {
        const HRESULT hr = device->CreateCubeTexture(edge, levels, usage, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                                     &record->cubeTexture, nullptr);
        if (FAILED(hr)) {
            record->cubeTexture = nullptr;
            Log::write("Error in EnvMap::recreate(): CreateCubeTexture failed (0x%08lX).\n",
                       static_cast<unsigned long>(hr));
        }
    } else if (!record) {
        map->cubeTexture.createCubeMap(String("Dyn Env Map"), edge, levels, usage, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
    }
    // A map drawn straight into its faces gets a depth surface of its own size. One that fills its
    // levels from the pool needs a pool entry instead and uses the shared depth surface.
    if (map->levels == 1 || map->mode != kModeLevelsFromPool) {
        if (!map->depthSurface &&
            FAILED(device->CreateDepthStencilSurface(edge, edge, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, TRUE,
                                                     &map->depthSurface, nullptr)))
            map->depthSurface = nullptr;
    } else if (!map->poolEntry) {
        map->poolEntry = RenderTexture::getEntry(map->edge, map->edge, RenderTexture::kKindEnvironment);
    }
}

// Clears the pointers but keeps the texture record and the pool entry, so createDeviceObjects sees
// what is missing and rebuilds just that.
void EnvMap::releaseDeviceObjects(EnvMap* map) {
    if (!map->cubeTexture.isDefault()) releaseCom(map->cubeTexture.getStored()->cubeTexture);
    releaseCom(map->depthSurface);
}

void EnvMap::draw(EnvMap* map) {
    IDirect3DDevice9* d = CD3D::getDevice();
    IDirect3DCubeTexture9* cube = cubeOf(map);
    if (!d || !cube) return;
    CD3D& engine = CD3D::get();
    Camera& camera = Camera::get();
    StructTexture::StoredTexture* record = map->cubeTexture.getStored();
    // Marks the cube as a render target for the whole of the six passes. No return lies between
    // here and the line that clears the mark, and none should be added.
    record->beingRendered = 1;

    matrix4d environmentProjection = projection();
    engine.pushProjection(environmentProjection);
    // Every face overwrites the camera's frustum so that culling follows the face, hence the copy.
    Frustum saved;
    Frustum::copyPlanes(camera.frustum, saved);
    saved.count = camera.frustum.count;
    if (map->skyFlag) updateSky(map, map->position);

    const int levels = static_cast<int>(cube->GetLevelCount());
    const bool fromPool = map->poolEntry && map->poolEntry->colourSurface && map->mode == kModeLevelsFromPool;
    // Faces 0 to 5 are the order of D3DCUBEMAP_FACES: positive then negative x, y and z.
    for (int face = 0; face < 6; ++face) {
        const D3DCUBEMAP_FACES cubeFace = static_cast<D3DCUBEMAP_FACES>(face);
        matrix4d view = faceView(camera.view, face, map->position);
        engine.pushView(view);
        Frustum::fromMatrix(view * environmentProjection, camera.frustum);
        if (fromPool) {
            if (RenderTexture::useRenderTarget(map->poolEntry->colourSurface, RenderTexture::sharedDepth())) {
                if (map->renderCallback) map->renderCallback();
                if (map->skyFlag) drawSky(map);
                // The pool surface must stop being the target before its texture is bound for
                // reading below.
                RenderTexture::usePrevRenderTarget();
            }
            map->poolEntry->colourTexture.bind(0);
            fillLevels(d, cube, cubeFace, map->edge, levels);
        } else {
            IDirect3DSurface9* surface = nullptr;
            if (SUCCEEDED(cube->GetCubeMapSurface(cubeFace, 0, &surface)) && surface) {
                // If the map's own depth surface could not be created, the shared one stands in.
                IDirect3DSurface9* depth = map->depthSurface ? map->depthSurface : RenderTexture::sharedDepth();
                if (RenderTexture::useRenderTarget(surface, depth)) {
                    if (map->renderCallback) map->renderCallback();
                    if (map->skyFlag) drawSky(map);
                    RenderTexture::usePrevRenderTarget();
                }
                surface->Release();
            }
        }
        engine.popView();
    }
    engine.popProjection();
    Frustum::copyPlanes(saved, camera.frustum);
    camera.frustum.count = saved.count;
    record->beingRendered = 0;
    if (map->mode == kModeAutoMipmaps) {
        // Done once after the last face, since the lower levels are derived from the finished
        // level 0.
        cube->GenerateMipSubLevels();
        if (record->texture) record->texture->GenerateMipSubLevels();
    }
}

void EnvMap::drawSky(EnvMap* map) {
    IDirect3DDevice9* d = CD3D::getDevice();
    if (!d || !map->skySprite) return;
    // The sprite's colour comes from the second stage argument instead of the texture, and its
    // alpha is twice the product of both arguments. The usual stage 0 settings return after the
    // draw.
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE2X);
    Billboard::render(map->skySprite);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
}
