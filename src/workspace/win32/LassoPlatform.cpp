// The lasso on the device: a line strip for the outline and a fan for the area, both in the
// texture factor's colour over the screen-space dots, with the states put back afterwards.
#include "workspace/LassoPlatform.h"

#include "render/CD3D.h"
#include "render/win32/SceneScope.h"

#include <d3d9.h>

namespace LassoPlatform {

void draw(const Workspace::Selection::Dot* dots, int count, const ColorARGB& border, const ColorARGB& fill) {
    IDirect3DDevice9* device = CD3D::getDevice();
    if (!device || !dots || count < 2) return;
    SceneScope scene(device);
    if (!scene.isOpen()) return;
    device->SetFVF(D3DFVF_XYZRHW);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_TEXTUREFACTOR, border.value);
    device->DrawPrimitiveUP(D3DPT_LINESTRIP, static_cast<UINT>(count), dots, sizeof(Workspace::Selection::Dot));
    if (count >= 3) {
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_TEXTUREFACTOR, fill.value);
        device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, static_cast<UINT>(count - 2), dots,
                                sizeof(Workspace::Selection::Dot));
    }
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}

}  // namespace LassoPlatform
