// The widgets on Windows: the back buffer of the engine's device, the cursor and the left button
// polled through Win32, the device states of the 2D pass, and the draws of panels, rectangles,
// crosses and glyph batches.
#include "widgets/WidgetPlatform.h"

#include "render/CD3D.h"
#include "render/Camera.h"
#include "render/RenderBackend.h"
#include "render/StructTexture.h"
#include "render/win32/SceneScope.h"
#include "render/win32/TextureLock.h"
#include "widgets/GlyphBatcher.h"
#include "widgets/Panel.h"
#include "widgets/Text.h"
#include "widgets/UIFont.h"
#include "widgets/win32/TextBuffers.h"

#include <d3d9.h>
#include <windows.h>

namespace {
// Positions are already in screen pixels, so Direct3D skips its transform and lighting. The layout
// must match GlyphVertex: x, y, z, rhw, then one texture coordinate pair.
constexpr DWORD kScreenFVF = D3DFVF_XYZRHW | D3DFVF_TEX1;

// Must match D3DFVF_XYZRHW alone, the format drawCross uses.
struct PointVertex {
    float x, y, z, rhw;
};

// Stage 0 and sampler 0 back to the engine's defaults after a 2D draw.
void restoreStage(IDirect3DDevice9* device) {
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
}

// Flat colour from the texture factor, for rectangles and crosses.
void beginFlat(IDirect3DDevice9* device, uint32_t colour, DWORD fvf) {
    // Both colour and alpha come from the texture factor, so a texture still bound has no effect.
    // The alpha operation is not set here: it relies on the SELECTARG1 that restoreStage leaves
    // behind.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
    device->SetRenderState(D3DRS_TEXTUREFACTOR, colour);
    // Blending is needed only when the colour is not opaque: 0x80FF0000 has alpha 0x80 and blends,
    // 0xFFFF00FF has 0xFF and does not.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, (colour >> 24) != 0xFF ? TRUE : FALSE);
    device->SetFVF(fvf);
}

// drawPanel and setTextState do not set the colour operation or the first arguments themselves, so
// they depend on MODULATE and TEXTURE being put back here.
void endFlat(IDirect3DDevice9* device) {
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

class Win32WidgetPlatform : public WidgetPlatform {
public:
    void backBufferSize(uint32_t& width, uint32_t& height) override {
        // Falls back to 640 x 480 when there is no device or either size is still zero, so
        // updateAll has a usable size to divide by.
        if (CD3D::getDevice() && CD3D::backBufferWidth && CD3D::backBufferHeight) {
            width = CD3D::backBufferWidth;
            height = CD3D::backBufferHeight;
        } else {
            WidgetPlatform::backBufferSize(width, height);
        }
    }

    Input readInput() override {
        Input input;
        POINT point = {0, 0};
        // If the cursor cannot be read, the position stays (0, 0) and overDevice false; updateAll
        // then ignores a press but still accepts a release.
        if (GetCursorPos(&point)) {
            HWND window = CD3D::get().window;
            // WindowFromPoint expects screen coordinates, so this test has to come before
            // ScreenToClient converts the point in place.
            input.overDevice = window && WindowFromPoint(point) == window;
            if (window) ScreenToClient(window, &point);
            input.clientX = point.x;
            input.clientY = point.y;
        }
        // The high bit means the button is down; the low bit is only a toggle and is masked off.
        // GetKeyState follows the input messages this thread has taken from its queue.
        input.leftDown = (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
        return input;
    }

    void beginWidgetPass() override {
        IDirect3DDevice9* device = CD3D::getDevice();
        if (!device) return;
        // Without the depth test, overlap is decided by draw order alone, which is why the widget
        // list must stay sorted by layer.
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
        device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
        Camera::get().suspendFog(0);
    }

    void endWidgetPass() override {
        IDirect3DDevice9* device = CD3D::getDevice();
        if (!device) return;
        device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
        device->SetRenderState(D3DRS_ZENABLE, TRUE);
        device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
        device->SetRenderState(D3DRS_LIGHTING, TRUE);
        // Fog comes back only if the camera has it enabled, so a scene without fog stays that way.
        if (Camera::get().fogEnabled) RenderBackend::current().setRangeFog(true);
    }

    bool textureSize(StructTexture& texture, uint32_t& width, uint32_t& height) override {
        // Cleared first, so that each failure path reports 0 x 0.
        width = height = 0;
        IDirect3DTexture9* level = texture.getStored()->texture;
        D3DSURFACE_DESC desc;
        if (!level || FAILED(level->GetLevelDesc(0, &desc))) return false;
        width = desc.Width;
        height = desc.Height;
        return true;
    }

    bool texelAlpha(StructTexture& texture, int32_t u, int32_t v, uint8_t& alpha) override {
        alpha = 0;
        TextureLock lock(texture.getStored()->texture, 0, true);
        // The bounds are half open: a level 256 texels wide accepts u from 0 to 255. A level whose
        // texels are not 32 bits is refused before the view is indexed.
        if (!lock.isTexel32() || u < 0 || v < 0 || u >= lock.view.width || v >= lock.view.height) return false;
        // Alpha is the top byte of the texel: 0x80FFFFFF gives 128.
        alpha = static_cast<uint8_t>(lock.view.at(u, v) >> 24);
        return true;
    }

    void drawPanel(Panel& panel, const GlyphVertex quad[4]) override {
        IDirect3DDevice9* device = CD3D::getDevice();
        if (!device) return;
        device->SetFVF(kScreenFVF);
        // With blending off, the alpha that a fade writes into the colour does not mix the panel
        // with what lies behind it.
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, panel.alphaBlend ? TRUE : FALSE);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, panel.filter);
        device->SetSamplerState(0, D3DSAMP_MINFILTER, panel.filter);
        device->SetSamplerState(0, D3DSAMP_ADDRESSU, panel.addressU);
        device->SetSamplerState(0, D3DSAMP_ADDRESSV, panel.addressV);
        // Texture and panel colour are multiplied, so the colour tints the picture and its top
        // byte, set by Widget::render, scales the opacity. A texel alpha of 128 with a colour
        // alpha of 128 gives about 64.
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
        device->SetRenderState(D3DRS_TEXTUREFACTOR, panel.colour);
        panel.texture.bind(0);
        {
            SceneScope scene(device);
            // The fan makes triangles 0-1-2 and 0-2-3, which covers the quad only if its corners
            // run around the edge in order.
            if (scene.isOpen()) device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(GlyphVertex));
        }
        restoreStage(device);
    }

    void drawRect(float left, float top, float right, float bottom, uint32_t colour, bool filled) override {
        IDirect3DDevice9* device = CD3D::getDevice();
        if (!device) return;
        beginFlat(device, colour, kScreenFVF);
        // A strip needs its corners in zigzag order, unlike the outline, which goes around the
        // edge and repeats the first corner so that its fourth line closes the rectangle.
        const GlyphVertex strip[4] = {
            {left, top, 0, 1, 0, 0}, {right, top, 0, 1, 0, 0}, {left, bottom, 0, 1, 0, 0}, {right, bottom, 0, 1, 0, 0}};
        const GlyphVertex outline[5] = {{left, top, 0, 1, 0, 0},
                                        {right, top, 0, 1, 0, 0},
                                        {right, bottom, 0, 1, 0, 0},
                                        {left, bottom, 0, 1, 0, 0},
                                        {left, top, 0, 1, 0, 0}};
        {
            SceneScope scene(device);
            if (scene.isOpen() && filled)
                device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(GlyphVertex));
            else if (scene.isOpen())
                device->DrawPrimitiveUP(D3DPT_LINESTRIP, 4, outline, sizeof(GlyphVertex));
        }
        endFlat(device);
    }

    void drawCross(float x, float y, uint32_t colour, float s) override {
        IDirect3DDevice9* device = CD3D::getDevice();
        if (!device) return;
        beginFlat(device, colour, D3DFVF_XYZRHW);
        // Each pair of vertices is one line. For centre (100, 50) and s = 5 they run from x 95 to
        // 105 and from y 45 to 55.
        const PointVertex lines[4] = {{x - s, y, 0, 1}, {x + s, y, 0, 1}, {x, y - s, 0, 1}, {x, y + s, 0, 1}};
        {
            SceneScope scene(device);
            if (scene.isOpen()) device->DrawPrimitiveUP(D3DPT_LINELIST, 2, lines, sizeof(PointVertex));
        }
        endFlat(device);
    }

    // A non-null result leaves the buffer locked until drawGlyphs unlocks it, so each successful
    // lock must be followed by that call.
    GlyphVertex* lockGlyphs(uint32_t start, bool discard) override {
        IDirect3DVertexBuffer9* buffer = textVertexBuffer();
        if (!buffer || start >= GlyphBatcher::kBufferVertices) return nullptr;
        void* data = nullptr;
        // Locks everything from start to the end of the buffer, since the number of glyphs is not
        // passed in. The check above keeps this count above zero.
        const UINT count = GlyphBatcher::kBufferVertices - start;
        if (FAILED(buffer->Lock(start * sizeof(GlyphVertex), count * sizeof(GlyphVertex), &data,
                                discard ? D3DLOCK_DISCARD : D3DLOCK_NOOVERWRITE)))
            return nullptr;
        return static_cast<GlyphVertex*>(data);
    }

    void setTextState(Text& text) override {
        IDirect3DDevice9* device = CD3D::getDevice();
        if (!device || !text.font) return;
        const DWORD filter = text.font->filter;
        // Clamping keeps filtering at the sheet's border from picking up texels of the opposite
        // edge.
        device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        device->SetSamplerState(0, D3DSAMP_MIPFILTER, filter);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
        device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
        text.font->texture.bind(0);
        // The factor is set once for all batches of the text, so they share one colour and fade
        // alpha.
        device->SetRenderState(D3DRS_TEXTUREFACTOR, text.colour);
        device->SetIndices(textIndexBuffer());
        device->SetFVF(kScreenFVF);
    }

    void drawGlyphs(uint32_t start, uint32_t vertexCount) override {
        IDirect3DDevice9* device = CD3D::getDevice();
        IDirect3DVertexBuffer9* buffer = textVertexBuffer();
        if (!device || !buffer) return;
        SceneScope scene(device);
        // Unlocking comes before the checks below, so an empty batch also gives its lock back; the
        // buffer must not be locked while it is drawn from.
        buffer->Unlock();
        if (vertexCount && scene.isOpen() && textIndexBuffer()) {
            // Set for each batch, because a DrawPrimitiveUP call, as used for panels and
            // rectangles, clears stream 0.
            device->SetStreamSource(0, buffer, 0, sizeof(GlyphVertex));
            // The start is added to every index, so each batch reuses the index buffer from its
            // beginning. 40 vertices are 10 quads and give 20 triangles. A batch must not exceed
            // the kQuads quads the index buffer covers.
            device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, static_cast<INT>(start), 0, vertexCount, 0,
                                         vertexCount / 4 * 2);
        }
    }

    void endTextState() override {
        IDirect3DDevice9* device = CD3D::getDevice();
        if (!device) return;
        restoreStage(device);
    }
};
}  // namespace

WidgetPlatform& WidgetPlatform::platform() {
    static Win32WidgetPlatform win32;
    return win32;
}
