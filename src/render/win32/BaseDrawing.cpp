// The drawing members of the base library's math and geometry types, on the engine's device:
// setting a matrix as a transform, the debug outline of an oriented box and a polygon as a fan.
#include "base/OrientedBox.h"
#include "base/Color.h"
#include "base/matrix4d.h"
#include "base/polygon3d.h"
#include "render/CD3D.h"
#include "render/Camera.h"

#include <d3d9.h>

// Sends base library geometry straight to the engine's device. Each method asks CD3D for the
// device and does nothing when there is none. The matrix is passed by a cast, so matrix4d must
// keep the sixteen-float layout of D3DMATRIX. The box outline opens its own scene, changes texture
// stage 0 and writes fixed values back afterwards, while the polygon draws with the states and the
// open scene its caller has set up.
void matrix4d::setTransform(int transformState) const {
    if (IDirect3DDevice9* device = CD3D::getDevice())
        device->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(transformState),
                             reinterpret_cast<const D3DMATRIX*>(this));
}

void OrientedBox::render(const ColorARGB& colour) const {
    IDirect3DDevice9* device = CD3D::getDevice();
    if (!device) return;
    vec3d corners[8];
    for (int k = 0; k < 8; ++k) corners[k] = getCorner(k);
    // Twelve lines as pairs of corner numbers. The two numbers of a pair differ in one bit, such
    // as 1 and 5, so the outline relies on getCorner numbering the corners that way.
    static const WORD edges[24] = {0, 1, 1, 3, 3, 2, 2, 0, 1, 5, 0, 4,
                                   2, 6, 3, 7, 5, 4, 4, 6, 6, 7, 7, 5};
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    device->SetRenderState(D3DRS_TEXTUREFACTOR, colour.value);
    Camera& camera = Camera::get();
    camera.suspendFog(0);
    device->SetFVF(D3DFVF_XYZ);
    if (SUCCEEDED(device->BeginScene())) {
        device->DrawIndexedPrimitiveUP(D3DPT_LINELIST, 0, 8, 12, edges, D3DFMT_INDEX16, corners,
                                       sizeof(vec3d));
        device->EndScene();
    }
    if (camera.fogEnabled) device->SetRenderState(D3DRS_RANGEFOGENABLE, TRUE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
}

void polygon3d::render() {
    IDirect3DDevice9* device = CD3D::getDevice();
    if (!device || count < 3) return;
    const vec3d* data = points.getData();
    if (!data || points.getSize() < count) return;
    device->SetFVF(D3DFVF_XYZ);
    // A fan of n points makes n - 2 triangles, so 5 points give 3.
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, count - 2, data, sizeof(vec3d));
}
