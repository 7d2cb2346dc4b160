// Interactive panels polled in their render pass: Button (normal, pressed and hover pictures, a
// centred label, four hooks), Checkbox (two pictures, a label at an offset, two hooks) and
// UIDialog (a panel the user drags by a handle area).
#pragma once

#include "base/String.h"
#include "widgets/ButtonPress.h"
#include "widgets/Panel.h"
#include "widgets/Text.h"

class UIFont;

class Button : public Panel {
public:
    Button(StructTexture* normal, StructTexture* pressed, StructTexture* hover, const String& caption, UIFont* font,
           int layer);
    ~Button() override;

    void show() override;
    void hide() override;
    void render() override;

    virtual void onNormal() {}
    virtual void onPressed() {}
    virtual void onClick() {}
    virtual void onHover() {}

    void setCaption(const String& caption);
    int getState() const { return press.state; }

    ButtonPress press;
    StructTexture normalTexture;
    StructTexture pressedTexture;
    StructTexture hoverTexture;

    class Label : public Text {
    public:
        Label(UIFont* font, int layer) : Text(font, layer, -1, 0, 0.5f, 0.1f) { setMember(); }
    } label;
};

class Checkbox : public Panel {
public:
    Checkbox(StructTexture* unchecked, StructTexture* checked, const String& caption, UIFont* font, int32_t offsetX,
             int32_t offsetY, int layer);
    ~Checkbox() override;

    void show() override;
    void hide() override;
    void render() override;

    virtual void onChecked() {}
    virtual void onUnchecked() {}

    void setCaption(const String& caption);
    int isChecked() const { return checked; }

    int32_t checked = 0;
    StructTexture uncheckedTexture;
    StructTexture checkedTexture;
    Button::Label label;
    int32_t labelOffsetX;
    int32_t labelOffsetY;
};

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
