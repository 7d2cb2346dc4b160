// Draggable dialogs: the drag follows the cursor while the button is held in the handle area.
#include "widgets/UIDialog.h"

#include "widgets/Draw2D.h"

UIDialog::UIDialog(StructTexture* texture, int layer, int32_t corner1X, int32_t corner1Y, int32_t corner2X,
                   int32_t corner2Y, float targetAlpha, float fadeSpeed)
    : Panel(texture, layer, targetAlpha, fadeSpeed),
      corner1X(corner1X),
      corner1Y(corner1Y),
      corner2X(corner2X),
      corner2Y(corner2Y) {}

void UIDialog::render() {
    Panel::render();
    const PanelGeometry::Rect& r = screenRect();
    // Both corners are offsets from the panel's top left, so the right and bottom edges also add
    // r.left and r.top, and the panel's size plays no part.
    const int32_t left = corner1X + r.left, top = corner1Y + r.top;
    const int32_t right = corner2X + r.left, bottom = corner2Y + r.top;
    const Input& now = input();
    // The hit test compares client pixels and includes all four edges, while the drag step below
    // gets the cursor in virtual units.
    const bool inHandle = now.cursorX >= left && now.cursorX <= right && now.cursorY >= top && now.cursorY <= bottom;
    // previousLeftButton still holds the last frame's state here, because renderAll copies
    // leftButton into it only after the widgets have rendered. That difference is what tells a new
    // press from a held button.
    drag.step(inHandle, now.leftButton != 0, now.previousLeftButton != 0, now.virtualX, now.virtualY, x, y);
    if (debug)
        Draw2D::drawRect(false, static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                         static_cast<float>(bottom), 0xFFFF00FFu, true);
}
