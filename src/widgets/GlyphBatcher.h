// Glyph quads of a laid-out text and their batching into the one shared dynamic vertex buffer
// of 1024 pre-transformed vertices. A batch holds at most 255 quads; a longer text is drawn in
// several batches with the same state, which the target sets once before the first draw.
#pragma once

#include "widgets/TextLayout.h"

#include <cstdint>

struct GlyphVertex {
    float x, y, z, rhw, u, v;
};
static_assert(sizeof(GlyphVertex) == 24, "pre-transformed vertex with one texture coordinate");

class GlyphBatcher {
public:
    static constexpr uint32_t kBufferVertices = 1024;

    // The device side: the shared vertex buffer and the draw.
    class Target {
    public:
        virtual ~Target() = default;
        // Locks one batch at start (discarding the buffer when start is 0); null on failure.
        virtual GlyphVertex* lock(uint32_t start, bool discard) = 0;
        // The owner's pre-render hook and the text state; called once before the first draw.
        virtual void prepare() = 0;
        // Unlocks and, when vertexCount is not 0, draws vertexCount / 4 quads from start.
        virtual void drawBatch(uint32_t start, uint32_t vertexCount) = 0;
    };

    explicit GlyphBatcher(Target& target);
    // False when the buffer could not be locked; nothing is drawn then.
    bool begin();
    void addQuad(const GlyphVertex quad[4]);
    void end();

    // Where the next batch starts in the shared buffer.
    static uint32_t& batchStart();

private:
    void flush();

    Target& target;
    GlyphVertex* out = nullptr;
    uint32_t written = 0;
    bool prepared = false;
};

struct GlyphMetrics {
    float cellWidth = 0.0f;   // scale x cell width of the font
    float cellHeight = 0.0f;
    float characterAdvance = 0.0f;
    float lineAdvance = 0.0f;
    uint32_t lettersPerRow = 16;
    uint32_t rows = 16;
    // The cell of each byte (GlyphCells); null: every byte is its own cell.
    const unsigned char* cells = nullptr;
};

// Emits the quads of text[0 .. layout.laidOutLength) at pixel position (u, v), applying the
// layout's breaks: line breaks, skipped spaces and dots.
void emitGlyphs(const char* text, const TextLayout& layout, int32_t charactersPerLine, const GlyphMetrics& metrics,
                float u, float v, GlyphBatcher& batcher);
