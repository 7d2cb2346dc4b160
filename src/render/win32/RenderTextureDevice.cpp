// The Direct3D objects of the render-target pool: the colour texture in the default pool, its
// system-memory twin and the shared depth surface. Every creation is checked; a failed entry
// holds no surfaces, so nothing is bound to a texture that is not a render target.
#include "render/CD3D.h"
#include "render/RenderTexture.h"

#include "base/Log.h"
#include "render/win32/D3DConvert.h"

namespace {

// Fills handle with a one-level A8R8G8B8 texture and takes its level 0 as surface.
bool createTarget(StructTexture& handle, int width, int height, DWORD usage, D3DPOOL pool,
                  const char* name, IDirect3DSurface9*& surface) {
    if (!CD3D::getDevice() || width <= 0 || height <= 0) return false;
    handle.create(name, width, height, 1, usage, D3DFMT_A8R8G8B8, pool);
    IDirect3DTexture9* texture = handle.isDefault() ? nullptr : handle.getStored()->texture;
    HRESULT hr = texture ? texture->GetSurfaceLevel(0, &surface) : D3DERR_INVALIDCALL;
    if (FAILED(hr) || !surface) {
        Log::write("Error in RenderTexture: \"%s\" of %ix%i could not be created (0x%08lX).\n", name,
                   width, height, static_cast<unsigned long>(hr));
        surface = nullptr;
        return false;
    }
    return true;
}

// The 512 x 512 depth surface shared by every pool target.
class SharedDepth : public DefaultPool::Object {
public:
    IDirect3DSurface9* surface = nullptr;
    bool registered = false;

    bool create() {
        if (surface) return true;
        IDirect3DDevice9* device = CD3D::getDevice();
        if (!device) return false;
        if (!registered) {
            DefaultPool::add(this);
            registered = true;
        }
        const HRESULT hr = device->CreateDepthStencilSurface(
            RenderTexture::kSharedDepthEdge, RenderTexture::kSharedDepthEdge, D3DFMT_D24S8,
            D3DMULTISAMPLE_NONE, 0, TRUE, &surface, nullptr);
        if (FAILED(hr) || !surface) {
            Log::write("Error in RenderTexture: the shared depth surface could not be created (0x%08lX).\n",
                       static_cast<unsigned long>(hr));
            surface = nullptr;
            return false;
        }
        return true;
    }
    void releaseDefault() override { releaseCom(surface); }
    bool recreateDefault() override { return create(); }
    bool holdsDefault() const override { return surface != nullptr; }
};

SharedDepth& sharedDepthObject() {
    static SharedDepth depth;
    return depth;
}

}  // namespace

bool RenderTexture::createColour() {
    return createTarget(colourTexture, width, height, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT,
                        "Render Texture", colourSurface);
}

void RenderTexture::releaseColour() {
    releaseCom(colourSurface);
    colourTexture.destroyTexture();
}

bool RenderTexture::createLock() {
    return createTarget(lockTexture, width, height, 0, D3DPOOL_SYSTEMMEM, "Render Lock Texture",
                        lockSurface);
}

void RenderTexture::releaseLock() {
    releaseCom(lockSurface);
    lockTexture.release();
}

IDirect3DSurface9* RenderTexture::sharedDepth() { return sharedDepthObject().surface; }
bool RenderTexture::createSharedDepth() { return sharedDepthObject().create(); }
void RenderTexture::releaseSharedDepth() { sharedDepthObject().releaseDefault(); }
