// The room's and the picture frame's draws on the engine's Direct3D 9 device. Only states and
// draws: what is drawn and in which order is decided by the portable room code.
#include "base/matrix4d.h"
#include "base/polygon3d.h"
#include "render/CD3D.h"
#include "render/Material.h"
#include "render/Projector.h"
#include "render/RenderBackend.h"
#include "render/StructTexture.h"
#include "render/win32/SceneScope.h"
#include "workspace/SurfaceBackend.h"

#include <d3d9.h>

using SurfaceBackend = Workspace::SurfaceBackend;

namespace {

// Switches the depth test and depth writes together. Draws that turn them off turn them on again
// before they return, so the next draw can count on both.
void depth(IDirect3DDevice9* device, bool on) {
    device->SetRenderState(D3DRS_ZENABLE, on ? D3DZB_TRUE : D3DZB_FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, on ? TRUE : FALSE);
}

// The stride of 32 bytes follows from the vertex format: position 12, normal 12 and one pair of
// texture coordinates 8. A change of the format must change both lines.
void bindBuffers(IDirect3DDevice9* device, const SurfaceBackend::Buffers& b) {
    device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    device->SetStreamSource(0, b.vertices, 0, 32);
    device->SetIndices(b.indices);
}

class D3D9SurfaceBackend : public SurfaceBackend {
public:
    // Sets what the following drawRoom calls share. With userTextures, stage 0 runs two texture
    // coordinates through the matrix that drawRoom sets; otherwise clamping keeps filtering at a
    // texture's border from mixing in the opposite edge.
    void beginRoom(const Buffers& room, const Material& material, bool userTextures) override {
        IDirect3DDevice9* device = CD3D::getDevice();
        if (!device) return;
        CD3D& d3d = CD3D::get();
        d3d.worldMatrix.setIdentity();
        d3d.applyWorldTransform();
        if (userTextures) {
            device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
        } else {
            device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
            device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        }
        bindBuffers(device, room);
        d3d.setMaterial(material);
    }

    // Needs beginRoom first, as it binds no buffers and sets no material. startIndex counts
    // indices, not triangles: a surface that begins after 4 triangles starts at 12. Without depth
    // writes, whatever is drawn later covers the room at any distance.
    void drawRoom(const Buffers& room, StructTexture& texture, const matrix4d* textureMatrix, int32_t startIndex,
                  int32_t triangles) override {
        IDirect3DDevice9* device = CD3D::getDevice();
        if (!device || !room.vertices || !room.indices) return;
        SceneScope scene(device);
        depth(device, false);
        if (textureMatrix) device->SetTransform(D3DTS_TEXTURE0, reinterpret_cast<const D3DMATRIX*>(textureMatrix));
        texture.bind(0);
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, UINT(room.vertexCount), UINT(startIndex),
                                     UINT(triangles));
        depth(device, true);
    }

    // Takes the same userTextures value as beginRoom, since each branch undoes only its own
    // states.
    void endRoom(bool userTextures) override {
        IDirect3DDevice9* device = CD3D::getDevice();
        if (!device) return;
        if (userTextures) {
            device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
        } else {
            device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
            device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
        }
    }

    void beginLights() override {
        if (CD3D::getDevice()) CD3D::get().setProjectiveTextureStage(0);
    }

    // Binds the buffers itself, so it does not depend on beginRoom. It draws the first 12
    // triangles, indices 0 to 35, in one call.
    void drawLitRoom(const Buffers& room) override {
        IDirect3DDevice9* device = CD3D::getDevice();
        if (!device || !room.vertices || !room.indices) return;
        CD3D::get().applyWorldTransform();
        depth(device, false);
        bindBuffers(device, room);
        {
            SceneScope scene(device);
            device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, UINT(room.vertexCount), 0, 12);
        }
        depth(device, true);
    }

    // One scene encloses all polygons instead of one scene for each. The world transform is
    // applied once, before the loop, and holds for them all.
    void drawShadowPolygons(polygon3d* polygons, int32_t count) override {
        IDirect3DDevice9* device = CD3D::getDevice();
        if (!device) return;
        CD3D::get().applyWorldTransform();
        depth(device, false);
        device->BeginScene();
        for (int32_t i = 0; i < count; ++i) RenderBackend::current().drawPolygonFan(polygons[i]);
        device->EndScene();
        depth(device, true);
    }

    void endLights() override { Projector::setDefaultStates(0); }

    void drawPictureFrame(const Buffers& frame, int32_t triangleCount, const matrix4d& world,
                          StructTexture& wallpaper, StructTexture* reflection) override {
        IDirect3DDevice9* device = CD3D::getDevice();
        if (!device || !frame.vertices || !frame.indices || triangleCount < 2) return;
        CD3D& d3d = CD3D::get();
        SceneScope scene(device);
        d3d.worldMatrix = world;
        d3d.applyWorldTransform();
        bindBuffers(device, frame);
        device->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);

        // The bars: a dark tint, with the room's reflection added smoothly on top.
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
        if (reflection) {
            device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADDSMOOTH);
            reflection->bind(1);
            d3d.enableReflectionTexCoords(1);
        } else {
            device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        }
        device->SetRenderState(D3DRS_TEXTUREFACTOR, D3DCOLOR_ARGB(0, 100, 90, 80));
        d3d.setMaterial(Material());
        const UINT vertices = UINT(frame.vertexCount);
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, vertices, 0, UINT(triangleCount - 2));

        // The picture itself, unlit.
        d3d.disableReflectionTexCoords(1);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        wallpaper.bind(0);
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, vertices, UINT(3 * triangleCount - 6), 2);

        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetRenderState(D3DRS_NORMALIZENORMALS, FALSE);
        device->SetTexture(1, nullptr);
    }

    // Null members are skipped and the struct is emptied afterwards, so a second call on it does
    // nothing.
    void release(Buffers& buffers) override {
        if (buffers.vertices) buffers.vertices->Release();
        if (buffers.indices) buffers.indices->Release();
        buffers = Buffers();
    }

    // The smaller limit, so that a square texture of this edge fits: 4096 by 2048 gives 2048.
    // Without a device the answer is 0, which callers must not take for a usable size.
    int32_t maxTextureEdge() override {
        if (!CD3D::getDevice()) return 0;
        const D3DCAPS9& caps = CD3D::get().getCaps();
        return int32_t(caps.MaxTextureWidth < caps.MaxTextureHeight ? caps.MaxTextureWidth : caps.MaxTextureHeight);
    }
};

}  // namespace

SurfaceBackend& SurfaceBackend::platform() {
    static D3D9SurfaceBackend backend;
    return backend;
}

