// Push buttons: the press state machine, the picture of each state and the centred label.
#include "widgets/Button.h"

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
