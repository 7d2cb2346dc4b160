// A text widget in a bitmap font: the owner writes up to 259 bytes into text; update lays them
// out into lines (word wrap, a line limit with trailing dots) and render draws one quad per
// character through the shared vertex buffer, in batches of up to 255 quads.
#pragma once

#include "widgets/TextLayout.h"
#include "widgets/Widget.h"

class Panel;
class UIFont;

class Text : public Widget {
public:
    static constexpr int kCapacity = 260;

    // charactersPerLine below 1: no wrapping; lineLimit 0 or below: no limit.
    Text(UIFont* font, int layer, int32_t charactersPerLine, int32_t lineLimit, float targetAlpha, float fadeSpeed);
    ~Text() override;

    void update() override;
    void render() override;
    // Called by render just before the glyphs are drawn, and right after.
    virtual void preRender() {}
    virtual void postRender() {}

    void setMaxLines(int32_t lines) { lastLineIndex = lines - 1; }
    void setParent(Panel* panel) { parent = panel; }
    // Copies at most 259 bytes and the terminating NUL.
    void setText(const char* newText);
    float getVirtualWidth() const;
    float layoutWidth() const { return right - left; }
    float layoutHeight() const { return bottom - top; }

    char text[kCapacity] = {};
    // The text's bytes are in the current language's code page (the language's own cells apply);
    // off, they are cells of the glyph sheets (GlyphCells::cellsOf), as file names are drawn.
    bool languageBytes = true;
    float scale = 1.0f;
    int32_t virtualUnits = 1;
    float centreX = 0.0f, centreY = 0.0f;
    float unitX = 1.0f, unitY = 1.0f;
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    TextLayout layout;
    int32_t charactersPerLine;
    int32_t lastLineIndex;
    UIFont* font;
    Panel* parent = nullptr;
    int32_t savedX = 0, savedY = 0;

private:
    // The layout rectangle at pixel position (u, v) with the layout's size.
    void placeRectangle(float u, float v);
    bool overflowReported = false;
};
