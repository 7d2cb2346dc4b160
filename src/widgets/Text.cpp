// Text layout rectangle and drawing.
#include "widgets/Text.h"

#include "base/Log.h"
#include "widgets/GlyphBatcher.h"
#include "widgets/GlyphCells.h"
#include "widgets/Panel.h"
#include "widgets/UIFont.h"
#include "widgets/WidgetPlatform.h"

#include <cmath>
#include <cstring>

// Holds one text in a fixed buffer, lays it out and draws it as glyph quads. The update pass
// computes the breaks and the rectangle; the render pass moves that rectangle to the present
// position and sends the quads through a batcher, whose target forwards device calls to the
// platform. After a change of text an update must come before the next render, which draws from
// the stored layout and size.
Text::Text(UIFont* font, int layer, int32_t charactersPerLine, int32_t lineLimit, float targetAlpha, float fadeSpeed)
    : Widget(targetAlpha, fadeSpeed),
      charactersPerLine(charactersPerLine),
      lastLineIndex(lineLimit - 1),
      font(font) {
    Log::enter("Text", "Text");
    Log::leave();
    append(this, layer);
}

Text::~Text() { unlink(); }

void Text::setText(const char* newText) {
    if (!newText) newText = "";
    // Longer text is cut at kCapacity - 1 characters, which leaves room for the terminator.
    const size_t length = strnlen(newText, kCapacity - 1);
    std::memcpy(text, newText, length);
    text[length] = '\0';
}

void Text::placeRectangle(float u, float v) {
    const float cw = scale * static_cast<float>(font->cellWidth);
    const float ch = scale * static_cast<float>(font->cellHeight);
    left = u;
    top = v;
    // The widest column is used as an index, so the last glyph's full cell is added after it. With
    // left 5, column 3, cell width 10 and advance 0.5, right is floor(5 + 15) + 10 = 30.
    right = std::floor(left + static_cast<float>(layout.widestColumn) * cw * font->characterAdvance) + cw;
    bottom = std::floor(top + static_cast<float>(layout.lastLine) * ch * font->lineAdvance) + ch;
    centreX = 0.5f * (left + right);
    centreY = 0.5f * (top + bottom);
}

void Text::update() {
    if (!font) return;
    text[kCapacity - 1] = '\0';  // owners write the buffer directly
    layout.compute(text, charactersPerLine, lastLineIndex);
    // The flag keeps later updates from logging the overflow again.
    if (layout.truncated && !overflowReported) {
        overflowReported = true;
        Log::write("Text: \"%s\" needs more than %i line events; drawn up to character %i\n", text,
                   TextLayout::kMaxBreaks, static_cast<int>(layout.laidOutLength));
    }
    float u = static_cast<float>(x), v = static_cast<float>(y);
    if (parent) {
        u += static_cast<float>(parent->screenRect().left);
        v += static_cast<float>(parent->screenRect().top);
    }
    if (virtualUnits) {
        u *= input().toScreenX;
        v *= input().toScreenY;
    }
    placeRectangle(u, v);
}

float Text::getVirtualWidth() const {
    // Pixels to virtual units: 100 pixels on an 800 pixel wide back buffer are 200 units.
    return (right - left) * 1600.0f / static_cast<float>(input().backBufferWidth);
}

namespace {
class TextTarget : public GlyphBatcher::Target {
public:
    TextTarget(Text& text, WidgetPlatform& platform) : text(text), platform(platform) {}
    GlyphVertex* lock(uint32_t start, bool discard) override { return platform.lockGlyphs(start, discard); }
    // Called by the batcher before its first draw, so preRender does not run when the first lock
    // fails.
    void prepare() override {
        text.preRender();
        platform.setTextState(text);
    }
    void drawBatch(uint32_t start, uint32_t vertexCount) override { platform.drawGlyphs(start, vertexCount); }

private:
    Text& text;
    WidgetPlatform& platform;
};
}  // namespace

void Text::render() {
    // The fade runs first, so an empty text still finishes fading in or out.
    Widget::render();
    if (parent) {
        savedX = x;
        savedY = y;
        x += parent->screenRect().left;
        y += parent->screenRect().top;
        colour = (colour & 0x00FFFFFFu) | (parent->colour & 0xFF000000u);
        visible = parent->visible;
    }
    bool drawn = false;
    if (font && layout.laidOutLength > 0) {
        float u = static_cast<float>(x), v = static_cast<float>(y);
        if (virtualUnits) {
            u *= input().toScreenX;
            v *= input().toScreenY;
        }
        const float width = right - left, height = bottom - top;
        left = u;
        top = v;
        right = u + width;
        bottom = v + height;
        centreX = 0.5f * (left + right);
        centreY = 0.5f * (top + bottom);

        WidgetPlatform& platform = WidgetPlatform::current();
        TextTarget target(*this, platform);
        GlyphBatcher batcher(target);
        if (batcher.begin()) {
            GlyphMetrics metrics;
            metrics.cellWidth = scale * static_cast<float>(font->cellWidth);
            metrics.cellHeight = scale * static_cast<float>(font->cellHeight);
            metrics.characterAdvance = font->characterAdvance;
            metrics.lineAdvance = font->lineAdvance;
            metrics.lettersPerRow = font->lettersPerRow;
            metrics.rows = font->rows;
            metrics.cells = languageBytes ? GlyphCells::forCurrentLanguage() : nullptr;
            emitGlyphs(text, layout, charactersPerLine, metrics, u, v, batcher);
            batcher.end();
            platform.endTextState();
            drawn = true;
        }
    }
    if (parent) {
        x = savedX;
        y = savedY;
    }
    if (drawn) postRender();
}
