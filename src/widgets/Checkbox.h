// A check box polled in its render pass: unchecked and checked pictures, a label at an offset
// and two hooks.
#pragma once

#include "base/String.h"
#include "widgets/Button.h"
#include "widgets/Panel.h"

class UIFont;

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
