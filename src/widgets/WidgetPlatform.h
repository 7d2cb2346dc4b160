// What the widgets need from the machine: the back-buffer size, the cursor and the left mouse
// button, the device states around the render pass, the level-0 size and texels of textures,
// and the draws of panels, rectangles, crosses and glyph batches. The Windows build uses Win32
// and the engine's Direct3D device; the native build has a stand-in that sees no device, and
// tests install a fake with scripted input that records the draws.
#pragma once

#include <cstdint>

class Panel;
class StructTexture;
class Text;
struct GlyphVertex;

class WidgetPlatform {
public:
    struct Input {
        int32_t clientX = 0;       // cursor in client pixels of the device window
        int32_t clientY = 0;
        bool overDevice = false;   // the window under the cursor is the device window
        bool leftDown = false;     // high bit of the left button's key state
    };

    virtual ~WidgetPlatform() = default;

    // The platform's, unless a test installed its own; null goes back to the platform's.
    static WidgetPlatform& current();
    static void use(WidgetPlatform* platform);
    static WidgetPlatform& platform();

    // 640 x 480 until a device exists.
    virtual void backBufferSize(uint32_t& width, uint32_t& height) {
        width = 640;
        height = 480;
    }
    virtual Input readInput() { return Input(); }

    // Z test and writes, lighting and fog off, no mip filter; and back again afterwards.
    virtual void beginWidgetPass() {}
    virtual void endWidgetPass() {}

    // Level-0 size of the texture the handle shows; false (and 0 x 0) without one.
    virtual bool textureSize(StructTexture& texture, uint32_t& width, uint32_t& height) {
        (void)texture;
        width = height = 0;
        return false;
    }
    // Alpha byte of texel (u, v) of level 0; false when the level cannot be read.
    virtual bool texelAlpha(StructTexture& texture, int32_t u, int32_t v, uint8_t& alpha) {
        (void)texture, (void)u, (void)v;
        alpha = 0;
        return false;
    }

    // One panel quad (top left, top right, bottom right, bottom left) with the panel's states.
    virtual void drawPanel(Panel& panel, const GlyphVertex quad[4]) { (void)panel, (void)quad; }
    // Corners in whole pixels.
    virtual void drawRect(float left, float top, float right, float bottom, uint32_t colour, bool filled) {
        (void)left, (void)top, (void)right, (void)bottom, (void)colour, (void)filled;
    }
    virtual void drawCross(float x, float y, uint32_t colour, float halfSize) {
        (void)x, (void)y, (void)colour, (void)halfSize;
    }

    // The shared glyph buffer: one locked batch (null when there is no buffer), the text's state
    // set once before its first batch, each batch drawn, and the states restored at the end.
    virtual GlyphVertex* lockGlyphs(uint32_t start, bool discard) {
        (void)start, (void)discard;
        return nullptr;
    }
    virtual void setTextState(Text& text) { (void)text; }
    virtual void drawGlyphs(uint32_t start, uint32_t vertexCount) { (void)start, (void)vertexCount; }
    virtual void endTextState() {}
};
