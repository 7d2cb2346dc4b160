// Check boxes: a click inside toggles the state, the picture and the hook.
#include "widgets/Checkbox.h"

// Each render polls the frame's input: a new left press on an opaque texel of the picture flips
// the state, swaps the texture and runs the matching hook. The label is then placed and the box
// drawn, so a toggle shows in the same frame.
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
    // The previous frame's button must be up, so holding the button toggles once instead of on
    // every frame.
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
