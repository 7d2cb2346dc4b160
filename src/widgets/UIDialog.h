// A dialog panel the user drags by a handle area (corners relative to the panel).
#pragma once

#include "widgets/ButtonPress.h"
#include "widgets/Panel.h"

class UIDialog : public Panel {
public:
    UIDialog(StructTexture* texture, int layer, int32_t corner1X, int32_t corner1Y, int32_t corner2X, int32_t corner2Y,
             float targetAlpha, float fadeSpeed);

    void render() override;
    int isDragging() const { return drag.dragging; }

    int32_t debug = 0;
    int32_t corner1X, corner1Y, corner2X, corner2Y;
    DialogDrag drag;
};
