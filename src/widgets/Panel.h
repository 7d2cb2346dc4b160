// A widget that draws one textured rectangle: a picture, optionally cropped, placed by its
// anchor in virtual units (or pixels), tinted and faded through the texture factor. It answers
// whether a client pixel hits one of its opaque texels, so clicks on it stay away from the scene.
#pragma once

#include "render/StructTexture.h"
#include "widgets/PanelGeometry.h"
#include "widgets/Widget.h"

class Panel : public Widget {
public:
    // D3DTEXF_LINEAR, D3DTADDRESS_CLAMP.
    static constexpr uint32_t kFilterLinear = 2;
    static constexpr uint32_t kAddressClamp = 3;

    Panel(StructTexture* texture, int layer, float targetAlpha, float fadeSpeed);
    ~Panel() override;

    void render() override;

    void setCropLeft(float value);
    void setCropRight(float value);
    void setCropBottom(float value);
    void setParent(Panel* panel) { parent = panel; }
    // Shows another texture (or none): the handle is copied and the size taken from its level 0.
    void setTex(StructTexture* texture);

    // 1 when the client pixel lies in the last drawn rectangle over a texel whose alpha is not 0.
    int hitTest(int32_t clientX, int32_t clientY);
    // 0 when the panel is visible and the cursor hits it, else 1; the cursor read afresh or
    // given in client pixels.
    int isMouseOutside();
    int isMouseOutside(int32_t clientX, int32_t clientY);

    const PanelGeometry::Rect& screenRect() const { return geometry.rect; }
    const PanelGeometry& lastGeometry() const { return geometry; }

    float cropLeft = 0.0f, cropRight = 0.0f, cropTop = 0.0f, cropBottom = 0.0f;
    int32_t alphaBlend = 0;
    int32_t sizeInVirtualUnits = 1;
    int32_t positionInVirtualUnits = 1;
    int32_t keepOnScreen = 0;
    int32_t debugFrame = 0;
    uint32_t filter = kFilterLinear;
    uint32_t addressU = kAddressClamp;
    uint32_t addressV = kAddressClamp;
    float transform[3][2] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}};
    StructTexture texture;
    float textureWidth = 0.0f;
    float textureHeight = 0.0f;
    Panel* parent = nullptr;
    int32_t savedX = 0, savedY = 0;

protected:
    // The parent's offset, alpha byte and visibility, applied for one render; undone by restore.
    void applyParent();
    void restoreParent();

    PanelGeometry geometry;
};
