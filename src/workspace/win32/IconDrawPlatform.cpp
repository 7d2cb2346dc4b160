// The icon block's texture stage states on the engine's Direct3D 9 device.
#include "workspace/IconDrawPlatform.h"

#include "render/CD3D.h"

#include <d3d9.h>

// Brackets the drawing of icons with extra texture stages on the shared device: stage 1 mixes in a
// reflection, and stage 2 lays a further texture over selected icons. The states stay on the
// device until endIconDraw puts fixed values back, so the two calls belong around the same draws.
// Without a device each function does nothing.
void beginIconDraw(bool selected) {
    IDirect3DDevice9* device = CD3D::getDevice();
    if (!device) return;
    // The alpha coming out of stage 0 weighs the mix: at 0.25, a quarter comes from the first
    // argument and three quarters from the second.
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_BLENDCURRENTALPHA);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    // Stage 0's alpha is used up as the weight, so the alpha passed on comes from the texture
    // factor.
    device->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    // The coordinates are generated from the reflection vector, not read from the vertices, and go
    // through the stage's texture matrix as three components.
    device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR);
    device->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT3);
    if (selected) {
        device->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA);
        device->SetTextureStageState(2, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        device->SetTextureStageState(2, D3DTSS_TEXCOORDINDEX, 0);
        device->SetSamplerState(2, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
        device->SetSamplerState(2, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        device->SetSamplerState(2, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    }
}

void endIconDraw() {
    IDirect3DDevice9* device = CD3D::getDevice();
    if (!device) return;
    // A disabled colour operation ends the stage chain here.
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    // Each stage reads the coordinate set of its own number again, as is Direct3D's default.
    device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    device->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    device->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(2, D3DTSS_TEXCOORDINDEX, 2);
    device->SetSamplerState(2, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(2, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(2, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
}

void clearIconEnvironmentDepth() {
    // Resets depth to the far value and leaves the colours, so what is drawn next is not hidden by
    // earlier depths.
    if (IDirect3DDevice9* device = CD3D::getDevice()) device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
}
