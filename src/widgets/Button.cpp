// Buttons, check boxes and draggable dialogs.
#include "widgets/Button.h"

#include "widgets/Draw2D.h"

Button::Button(StructTexture* normal, StructTexture* pressed, StructTexture* hover, const String& caption,
               UIFont* font, int layer)
    : Panel(normal, layer, 0.5f, 0.1f), label(font, layer + 1) {
    if (normal) normalTexture = *normal;
    if (pressed) pressedTexture = *pressed;
    if (hover) hoverTexture = *hover;
    setCaption(caption);
}

Button::~Button() = default;

void Button::setCaption(const String& caption) { label.setText(caption.c_str()); }

void Button::show() {
    label.show();
    visible = 1;
}

void Button::hide() {
    label.hide();
    visible = 0;
}

void Button::render() {
    const Input& now = input();
    const ButtonPress::Step step =
        press.step(hitTest(now.cursorX, now.cursorY) != 0, now.leftButton != 0, now.previousLeftButton != 0);
    if (step.changed) {
        switch (step.state) {
        case ButtonPress::kPressed:
            setTex(&pressedTexture);
            onPressed();
            break;
        case ButtonPress::kHover:
            setTex(&hoverTexture);
            onHover();
            break;
        default:
            setTex(&normalTexture);
            onNormal();
            break;
        }
        if (step.click) onClick();
    }

    // The label is centred in pixels; the margin is converted to the button's position units,
    // so it stays centred on back buffers of every size.
    const PanelGeometry::Rect& r = screenRect();
    int32_t marginX = (r.right - static_cast<int32_t>(label.layoutWidth()) - r.left) >> 1;
    int32_t marginY = (r.bottom - static_cast<int32_t>(label.layoutHeight()) - r.top) >> 1;
    if (positionInVirtualUnits) {
        marginX = static_cast<int32_t>(static_cast<float>(marginX) * now.toVirtualX);
        marginY = static_cast<int32_t>(static_cast<float>(marginY) * now.toVirtualY);
    }
    label.x = x + marginX;
    label.y = y + marginY;
    label.setParent(parent);
    label.visible = visible;
    label.virtualUnits = positionInVirtualUnits;
    Panel::render();
}

Checkbox::Checkbox(StructTexture* unchecked, StructTexture* checkedPicture, const String& caption, UIFont* font,
                   int32_t offsetX, int32_t offsetY, int layer)
    : Panel(unchecked, layer, 0.5f, 0.1f), label(font, layer), labelOffsetX(offsetX), labelOffsetY(offsetY) {
    if (unchecked) uncheckedTexture = *unchecked;
    if (checkedPicture) checkedTexture = *checkedPicture;
    setCaption(caption);
}

Checkbox::~Checkbox() = default;

void Checkbox::setCaption(const String& caption) { label.setText(caption.c_str()); }

void Checkbox::show() {
    label.show();
    visible = 1;
}

void Checkbox::hide() {
    label.hide();
    visible = 0;
}

void Checkbox::render() {
    const Input& now = input();
    if (now.leftButton && !now.previousLeftButton && hitTest(now.cursorX, now.cursorY)) {
        checked = !checked;
        if (checked) {
            setTex(&checkedTexture);
            onChecked();
        } else {
            setTex(&uncheckedTexture);
            onUnchecked();
        }
    }
    label.x = x + labelOffsetX;
    label.y = y + labelOffsetY;
    label.setParent(parent);
    label.visible = visible;
    label.virtualUnits = positionInVirtualUnits;
    Panel::render();
}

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
    const int32_t left = corner1X + r.left, top = corner1Y + r.top;
    const int32_t right = corner2X + r.left, bottom = corner2Y + r.top;
    const Input& now = input();
    const bool inHandle = now.cursorX >= left && now.cursorX <= right && now.cursorY >= top && now.cursorY <= bottom;
    drag.step(inHandle, now.leftButton != 0, now.previousLeftButton != 0, now.virtualX, now.virtualY, x, y);
    if (debug)
        Draw2D::drawRect(false, static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                         static_cast<float>(bottom), 0xFFFF00FFu, true);
}
