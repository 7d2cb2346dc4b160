// The arrow as a line list on the device, in the texture-factor colour.
#include "render/CD3D.h"
#include "render/DebugDraw.h"
#include "render/win32/SceneScope.h"

#include <d3d9.h>

// Draws a debug arrow as five separate lines, two points each, from the world-space points that
// arrowPoints computes. It leaves the device untouched when there is none to draw on or
// arrowPoints returns false.
void DebugDraw::arrow(const vec3d& direction, const vec3d& origin, float length, const ColorARGB& colour) {
    IDirect3DDevice9* device = CD3D::getDevice();
    vec3d points[kArrowPoints];
    if (!device || !arrowPoints(direction, origin, length, points)) return;
    CD3D::get().applyWorldTransform();
    // Stage 0 takes its colour from the texture factor alone, so a texture still bound there
    // cannot tint the lines. The stage is set back to texture times diffuse below.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    device->SetRenderState(D3DRS_TEXTUREFACTOR, colour.value);
    device->SetFVF(D3DFVF_XYZ);
    {
        SceneScope scene(device);
        if (scene.isOpen()) device->DrawPrimitiveUP(D3DPT_LINELIST, 5, points, sizeof(vec3d));
    }
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
}
