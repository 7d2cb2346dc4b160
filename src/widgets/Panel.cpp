// Panel drawing, cropping and hit tests.
#include "widgets/Panel.h"

#include "base/Log.h"
#include "widgets/Draw2D.h"
#include "widgets/GlyphBatcher.h"
#include "widgets/WidgetPlatform.h"

#include <cmath>

namespace {
// Draws a textured rectangle and answers which client pixels hit it. Each render borrows the
// parent's offset, copies the panel's fields into the geometry, computes the rectangle, hands a
// quad to the platform and then gives the position back. Hit tests reuse the geometry of the last
// render, so they answer for what is on screen, and nothing is hit before the first one.
float clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }
}  // namespace

Panel::Panel(StructTexture* newTexture, int layer, float targetAlpha, float fadeSpeed)
    : Widget(targetAlpha, fadeSpeed) {
    Log::enter("Panel", "Panel");
    setTex(newTexture);
    Log::leave();
    append(this, layer);
}

Panel::~Panel() { unlink(); }

void Panel::setTex(StructTexture* newTexture) {
    Log::enter("Panel", "setTex");
    if (!newTexture) {
        Log::error("tex is NULL. Aborting...");
        return;
    }
    texture = *newTexture;
    uint32_t width = 0, height = 0;
    WidgetPlatform::current().textureSize(texture, width, height);
    textureWidth = static_cast<float>(width);
    textureHeight = static_cast<float>(height);
    Log::leave();
}

void Panel::setCropLeft(float value) { cropLeft = clamp01(value); }
void Panel::setCropRight(float value) { cropRight = clamp01(value); }
void Panel::setCropBottom(float value) { cropBottom = clamp01(value); }

void Panel::applyParent() {
    if (!parent) return;
    savedX = x;
    savedY = y;
    // This is the rectangle of the parent's own last render, so a parent that renders after its
    // child moves the child one frame late.
    x += parent->screenRect().left;
    y += parent->screenRect().top;
    // Only the alpha byte is taken over and the panel keeps its own tint: 0x80FF0000 under a
    // parent of 0x40FFFFFF becomes 0x40FF0000.
    colour = (colour & 0x00FFFFFFu) | (parent->colour & 0xFF000000u);
    visible = parent->visible;
}

void Panel::restoreParent() {
    if (!parent) return;
    // Only the position is put back; the alpha and visibility taken from the parent stay in the
    // fields.
    x = savedX;
    y = savedY;
}

void Panel::render() {
    Widget::render();
    applyParent();

    const Input& screen = input();
    geometry.textureWidth = textureWidth;
    geometry.textureHeight = textureHeight;
    geometry.cropLeft = cropLeft;
    geometry.cropRight = cropRight;
    geometry.cropTop = cropTop;
    geometry.cropBottom = cropBottom;
    geometry.anchorX = anchorX;
    geometry.anchorY = anchorY;
    geometry.sizeInVirtualUnits = sizeInVirtualUnits != 0;
    geometry.positionInVirtualUnits = positionInVirtualUnits != 0;
    geometry.keepOnScreen = keepOnScreen != 0;
    geometry.axisA[0] = transform[0][0];
    geometry.axisA[1] = transform[0][1];
    geometry.axisB[0] = transform[1][0];
    geometry.axisB[1] = transform[1][1];
    geometry.offset[0] = transform[2][0];
    geometry.offset[1] = transform[2][1];
    // Keep-on-screen may rewrite x and y here. Without a parent the clamped position stays; with
    // one, restoreParent overwrites it with the saved values.
    geometry.compute(x, y, screen.backBufferWidth, screen.backBufferHeight);

    const PanelGeometry::Rect& r = geometry.rect;
    const float left = static_cast<float>(r.left), top = static_cast<float>(r.top);
    const float right = static_cast<float>(r.right), bottom = static_cast<float>(r.bottom);
    const GlyphVertex quad[4] = {
        {left, top, 0.0f, 1.0f, geometry.corners[0].u, geometry.corners[0].v},
        {right, top, 0.0f, 1.0f, geometry.corners[1].u, geometry.corners[1].v},
        {right, bottom, 0.0f, 1.0f, geometry.corners[2].u, geometry.corners[2].v},
        {left, bottom, 0.0f, 1.0f, geometry.corners[3].u, geometry.corners[3].v},
    };
    WidgetPlatform& platform = WidgetPlatform::current();
    platform.drawPanel(*this, quad);

    restoreParent();
    // The cross marks the position before any keep-on-screen clamp, while the frame below follows
    // the clamped rectangle.
    if (debugCross)
        Draw2D::drawCross(static_cast<float>(PanelGeometry::round(geometry.positionX)) - 0.5f,
                          static_cast<float>(PanelGeometry::round(geometry.positionY)) - 0.5f, 0xFFFFFFFFu, 10.0f);
    if (debugFrame) Draw2D::drawRect(false, left, top, right, bottom, 0xFFFFFFFFu, false);
}

int Panel::hitTest(int32_t clientX, int32_t clientY) {
    int32_t u = 0, v = 0;
    if (!geometry.texelAt(clientX, clientY, u, v)) return 0;
    uint8_t alphaByte = 0;
    // A texel whose alpha cannot be read counts as a miss.
    if (!WidgetPlatform::current().texelAlpha(texture, u, v, alphaByte)) return 0;
    return alphaByte != 0 ? 1 : 0;
}

int Panel::isMouseOutside() {
    const WidgetPlatform::Input now = WidgetPlatform::current().readInput();
    return isMouseOutside(now.clientX, now.clientY);
}

// Visibility is tested first, so a hidden panel counts as outside without any texel being read.
int Panel::isMouseOutside(int32_t clientX, int32_t clientY) { return visible && hitTest(clientX, clientY) ? 0 : 1; }
