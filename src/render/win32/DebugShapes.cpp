// Debug shapes on the device: an oriented box's edges and a line list as lines in one colour, and
// a polygon as a triangle fan.
#include "render/win32/BackendDrawing.h"

#include "base/Color.h"
#include "base/OrientedBox.h"
#include "base/polygon3d.h"
#include "render/CD3D.h"
#include "render/Camera.h"
#include "render/win32/SceneScope.h"

namespace {

// The first texture stage gives every pixel the one colour of the texture factor, then goes back
// to the textured drawing everything else expects.
void useFlatColour(IDirect3DDevice9* device, const ColorARGB& colour) {
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    device->SetRenderState(D3DRS_TEXTUREFACTOR, colour.value);
}
void useTexture(IDirect3DDevice9* device) {
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
}

}  // namespace

void drawBoxOutline(IDirect3DDevice9* device, const OrientedBox& box, const ColorARGB& colour) {
    vec3d corners[8];
    for (int k = 0; k < 8; ++k) corners[k] = box.getCorner(k);
    static const WORD edges[24] = {0, 1, 1, 3, 3, 2, 2, 0, 1, 5, 0, 4,
                                   2, 6, 3, 7, 5, 4, 4, 6, 6, 7, 7, 5};
    useFlatColour(device, colour);
    Camera& camera = Camera::get();
    camera.suspendFog(0);
    device->SetFVF(D3DFVF_XYZ);
    {
        SceneScope scene(device);
        if (scene.isOpen())
            device->DrawIndexedPrimitiveUP(D3DPT_LINELIST, 0, 8, 12, edges, D3DFMT_INDEX16, corners, sizeof(vec3d));
    }
    if (camera.fogEnabled) device->SetRenderState(D3DRS_RANGEFOGENABLE, TRUE);
    useTexture(device);
}

void drawPolygonFan(IDirect3DDevice9* device, polygon3d& polygon) {
    // With fewer than three points, count - 2 would be zero or wrap to a huge UINT.
    if (polygon.count < 3) return;
    const vec3d* data = polygon.points.getData();
    if (!data || polygon.points.getSize() < polygon.count) return;
    device->SetFVF(D3DFVF_XYZ);
    // Five points give three triangles, all sharing the first point, which fills the outline
    // correctly if it is convex.
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, static_cast<UINT>(polygon.count - 2), data, sizeof(vec3d));
}

void drawLineList(IDirect3DDevice9* device, const vec3d* points, int lines, const ColorARGB& colour) {
    if (lines <= 0) return;
    CD3D::get().applyWorldTransform();
    useFlatColour(device, colour);
    device->SetFVF(D3DFVF_XYZ);
    {
        SceneScope scene(device);
        if (scene.isOpen()) device->DrawPrimitiveUP(D3DPT_LINELIST, static_cast<UINT>(lines), points, sizeof(vec3d));
    }
    useTexture(device);
}
