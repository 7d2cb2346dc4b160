// Glyph quads and vertex-buffer batches.
#include "widgets/GlyphBatcher.h"

#include <cmath>

namespace {
// Turns laid-out text into textured quads and streams them through a shared vertex buffer. The
// emitting loop walks the characters, applies the layout's breaks and hands each quad to the
// batcher, which copies it into locked memory and draws when the batch is full or ended. The order
// is begin, quads, end; once a lock has failed, further quads are dropped.
constexpr float kPixelCentre = 0.5f;
}  // namespace

uint32_t& GlyphBatcher::batchStart() {
    static uint32_t start = 0;
    return start;
}

GlyphBatcher::GlyphBatcher(Target& target) : target(target) {}

bool GlyphBatcher::begin() {
    written = 0;
    prepared = false;
    out = target.lock(batchStart(), batchStart() == 0);
    return out != nullptr;
}

void GlyphBatcher::addQuad(const GlyphVertex quad[4]) {
    if (!out) return;
    // With 1020 vertices written, 1020 + 4 reaches 1024, so the batch is drawn before the 256th
    // quad.
    if (written + 4 >= kBufferVertices) {
        flush();
        out = target.lock(batchStart(), batchStart() == 0);
        if (!out) return;
    }
    for (int i = 0; i < 4; ++i) out[written + i] = quad[i];
    written += 4;
}

void GlyphBatcher::flush() {
    if (!prepared) {
        target.prepare();
        prepared = true;
    }
    target.drawBatch(batchStart(), written);
    // The step is the whole buffer, so a start of 0 wraps straight back to 0 and the next lock
    // discards the old contents.
    batchStart() += kBufferVertices;
    if (batchStart() >= kBufferVertices) batchStart() = 0;
    written = 0;
    out = nullptr;
}

void GlyphBatcher::end() {
    if (!out) return;
    // Runs even when no quad was added, because drawBatch also unlocks the buffer.
    flush();
}

void emitGlyphs(const char* text, const TextLayout& layout, int32_t charactersPerLine, const GlyphMetrics& metrics,
                float u, float v, GlyphBatcher& batcher) {
    const float letters = static_cast<float>(metrics.lettersPerRow ? metrics.lettersPerRow : 1);
    const float rows = static_cast<float>(metrics.rows ? metrics.rows : 1);
    int32_t line = 0, column = 0, next = 0;
    for (int32_t k = 0; k < layout.laidOutLength; ++k) {
        // Taken before the breaks at k change line and column, so the character that carries a
        // break keeps the old position and only later ones move.
        const float offsetX = static_cast<float>(column) * metrics.cellWidth * metrics.characterAdvance;
        const float offsetY = static_cast<float>(line) * metrics.cellHeight * metrics.lineAdvance;
        unsigned char glyph = static_cast<unsigned char>(text[k]);
        while (next < layout.breakCount && layout.breaks[next].index < k) ++next;
        for (; next < layout.breakCount && layout.breaks[next].index == k; ++next) {
            switch (layout.breaks[next].kind) {
            case TextLayout::kLineBreak:
                ++line;
                // The increment at the end of the loop brings the next character to column 0.
                column = -1;
                break;
            case TextLayout::kSkippedSpace:
                // Cancels the increment below, so the next character takes this same column.
                --column;
                break;
            case TextLayout::kDot:
                glyph = '.';
                break;
            }
        }
        if (charactersPerLine > 0 && column > charactersPerLine) break;
        if (metrics.cells) glyph = metrics.cells[glyph];
        const float x0 = std::floor(u + offsetX);
        const float y0 = std::floor(v + offsetY);
        const float x1 = std::floor(x0 + metrics.cellWidth);
        const float y1 = std::floor(y0 + metrics.cellHeight);
        // With 16 letters per row, byte 65 lies in column 1 of row 4, since 65 = 4 * 16 + 1.
        const uint32_t cellColumn = glyph % (metrics.lettersPerRow ? metrics.lettersPerRow : 1);
        const uint32_t cellRow = glyph / (metrics.lettersPerRow ? metrics.lettersPerRow : 1);
        const float tu = static_cast<float>(cellColumn) / letters;
        const float tv = static_cast<float>(cellRow) / rows;
        const float du = 1.0f / letters;
        const float dv = 1.0f / rows;
        // Pixel centres lie on whole coordinates: the quad is moved by half a pixel so that each
        // pixel samples the middle of its texel and the point-filtered glyphs stay crisp. The
        // covered pixels are the same, x0 to x1 - 1 and y0 to y1 - 1.
        const float l = x0 - kPixelCentre, t = y0 - kPixelCentre, r = x1 - kPixelCentre, b = y1 - kPixelCentre;
        const GlyphVertex quad[4] = {
            {l, b, 0.0f, 1.0f, tu, tv + dv},
            {l, t, 0.0f, 1.0f, tu, tv},
            {r, t, 0.0f, 1.0f, tu + du, tv},
            {r, b, 0.0f, 1.0f, tu + du, tv + dv},
        };
        batcher.addQuad(quad);
        ++column;
    }
}
