// Native half of RenderTexture's device members (split class; new device code uses
// RenderBackend): there is no device, so pool entries hold no Direct3D objects.
#include "render/RenderTexture.h"

bool RenderTexture::createColour() { return false; }
void RenderTexture::releaseColour() { colourTexture.destroyTexture(); }
bool RenderTexture::createLock() { return false; }
void RenderTexture::releaseLock() { lockTexture.release(); }

IDirect3DSurface9* RenderTexture::sharedDepth() { return nullptr; }
bool RenderTexture::createSharedDepth() { return false; }
void RenderTexture::releaseSharedDepth() {}
