// A push button polled in its render pass: normal, pressed and hover pictures, a centred label
// and four hooks.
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
