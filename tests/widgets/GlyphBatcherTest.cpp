// Glyph quads (positions, cells, breaks, dots), the cells of the Hungarian letters, and batches
// of at most 255 quads.
#include "base/Language.h"
#include "widgets/GlyphBatcher.h"
#include "widgets/GlyphCells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
struct Recorder : GlyphBatcher::Target {
    struct Draw {
        uint32_t start, vertices;
        int preparedBefore;
    };
    GlyphVertex* lock(uint32_t start, bool discard) override {
        ++locks;
        EXPECT_EQ(discard, start == 0);
        EXPECT_FALSE(locked);
        locked = true;
        return buffer;
    }
    void prepare() override { ++prepares; }
    void drawBatch(uint32_t start, uint32_t vertexCount) override {
        EXPECT_TRUE(locked);
        locked = false;
        draws.push_back({start, vertexCount, prepares});
        for (uint32_t i = 0; i < vertexCount; ++i) vertices.push_back(buffer[i]);
    }
    GlyphVertex buffer[GlyphBatcher::kBufferVertices];
    bool locked = false;
    int locks = 0, prepares = 0;
    std::vector<Draw> draws;
    std::vector<GlyphVertex> vertices;
};

GlyphMetrics sixteenPixelCells() {
    GlyphMetrics m;
    m.cellWidth = 16;
    m.cellHeight = 16;
    m.characterAdvance = 0.5f;
    m.lineAdvance = 1.0f;
    return m;
}

// The drawn characters, one string per line, from the quads' positions and cells.
std::vector<std::string> drawnLines(const std::vector<GlyphVertex>& vertices, float cell, float advance) {
    std::vector<std::string> lines;
    for (size_t q = 0; q + 3 < vertices.size(); q += 4) {
        const GlyphVertex& topLeft = vertices[q + 1];
        const int line = static_cast<int>((topLeft.y + 0.5f) / cell);
        const int column = static_cast<int>((topLeft.x + 0.5f) / (cell * advance));
        const int byte = static_cast<int>(topLeft.u * 16 + 0.5f) + 16 * static_cast<int>(topLeft.v * 16 + 0.5f);
        if (static_cast<int>(lines.size()) <= line) lines.resize(line + 1);
        std::string& text = lines[line];
        if (static_cast<int>(text.size()) <= column) text.resize(column + 1, '_');
        text[column] = static_cast<char>(byte);
    }
    return lines;
}
}  // namespace

TEST(GlyphBatcherTest, QuadOfOneGlyph) {
    Recorder recorder;
    GlyphBatcher batcher(recorder);
    TextLayout layout;
    layout.compute("A", -1, -1);
    ASSERT_TRUE(batcher.begin());
    emitGlyphs("A", layout, -1, sixteenPixelCells(), 10.5f, 20.0f, batcher);
    batcher.end();
    ASSERT_EQ(recorder.vertices.size(), 4u);
    // Byte 65: cell column 1, row 4; corners bottom left, top left, top right, bottom right, at
    // pixels 10 to 25 and 20 to 35 (moved by half a pixel onto the pixel centres).
    const GlyphVertex expected[4] = {
        {9.5f, 35.5f, 0, 1, 1 / 16.0f, 5 / 16.0f},
        {9.5f, 19.5f, 0, 1, 1 / 16.0f, 4 / 16.0f},
        {25.5f, 19.5f, 0, 1, 2 / 16.0f, 4 / 16.0f},
        {25.5f, 35.5f, 0, 1, 2 / 16.0f, 5 / 16.0f},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(recorder.vertices[i].x, expected[i].x);
        EXPECT_FLOAT_EQ(recorder.vertices[i].y, expected[i].y);
        EXPECT_FLOAT_EQ(recorder.vertices[i].z, 0.0f);
        EXPECT_FLOAT_EQ(recorder.vertices[i].rhw, 1.0f);
        EXPECT_FLOAT_EQ(recorder.vertices[i].u, expected[i].u);
        EXPECT_FLOAT_EQ(recorder.vertices[i].v, expected[i].v);
    }
    // A byte above 127 is taken unsigned.
    Recorder high;
    GlyphBatcher second(high);
    const char text[] = "\xF5";
    layout.compute(text, -1, -1);
    second.begin();
    emitGlyphs(text, layout, -1, sixteenPixelCells(), 0, 0, second);
    second.end();
    EXPECT_FLOAT_EQ(high.vertices[1].u, 5 / 16.0f);
    EXPECT_FLOAT_EQ(high.vertices[1].v, 15 / 16.0f);
}

// Hungarian texts are in code page 1250: their ő and ű (bytes 0xF5, 0xFB, which are õ and û in
// the sheets' 1252 layout) draw from cells of their own; other languages keep every byte's cell.
TEST(GlyphBatcherTest, HungarianLettersDrawFromTheirOwnCells) {
    Language& language = Language::get();
    const int before = language.getCurrent();
    int hungarian = language.findLanguage(String("Hungarian"));
    if (hungarian < 0) hungarian = language.addLanguage(String("Hungarian"));
    int german = language.findLanguage(String("Deutsch"));
    if (german < 0) german = language.addLanguage(String("Deutsch"));
    const char text[] = "\xD5\xDB\xF5\xFB\xF6\xE1" "A";  // Ő Ű ő ű ö á A in 1250
    const struct {
        int language;
        std::string cells;
    } cases[] = {
        {hungarian, "\x8D\x8F\x90\x9D\xF6\xE1" "A"},
        {german, text},
    };
    for (const auto& c : cases) {
        language.setCurrent(c.language);
        SCOPED_TRACE(language.getLanguageName(c.language).c_str());
        Recorder recorder;
        GlyphBatcher batcher(recorder);
        TextLayout layout;
        layout.compute(text, -1, -1);
        GlyphMetrics metrics = sixteenPixelCells();
        metrics.cells = GlyphCells::forCurrentLanguage();
        ASSERT_TRUE(batcher.begin());
        emitGlyphs(text, layout, -1, metrics, 0, 0, batcher);
        batcher.end();
        const std::vector<std::string> lines = drawnLines(recorder.vertices, 16, 0.5f);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], c.cells);
    }
    language.setCurrent(before);
}

TEST(GlyphBatcherTest, DrawnLinesOfTheLayoutExamples) {
    struct Case {
        const char* text;
        int perLine, lastLine;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one two three", 7, -1, {"one two ", "three"}},
        {"one two three four five", 7, 1, {"one two ", "three..."}},
        {"one two three", 7, 0, {"one two "}},
        {"abcdefghij", 4, -1, {"abcde", "fghij"}},
        {"  lead space", -1, -1, {"lead space"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Recorder recorder;
        GlyphBatcher batcher(recorder);
        TextLayout layout;
        layout.compute(c.text, c.perLine, c.lastLine);
        batcher.begin();
        emitGlyphs(c.text, layout, c.perLine, sixteenPixelCells(), 0, 0, batcher);
        batcher.end();
        // Spaces at a line start are drawn at column 0 and then overdrawn by the next glyph;
        // the last quad at a position wins, as on the screen.
        EXPECT_EQ(drawnLines(recorder.vertices, 16, 0.5f), c.lines);
    }
}

TEST(GlyphBatcherTest, LongTextsAreDrawnInBatchesWithOneState) {
    struct Case {
        int characters;
        std::vector<uint32_t> batches;
    };
    const Case cases[] = {
        {1, {4}}, {255, {1020}}, {256, {1020, 4}}, {300, {1020, 180}}, {600, {1020, 1020, 360}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.characters);
        GlyphBatcher::batchStart() = 0;
        Recorder recorder;
        GlyphBatcher batcher(recorder);
        std::string text(c.characters, 'x');
        TextLayout layout;
        layout.laidOutLength = c.characters;  // the layout itself is bounded by the 260-byte text
        ASSERT_TRUE(batcher.begin());
        emitGlyphs(text.c_str(), layout, -1, sixteenPixelCells(), 0, 0, batcher);
        batcher.end();
        ASSERT_EQ(recorder.draws.size(), c.batches.size());
        for (size_t i = 0; i < c.batches.size(); ++i) {
            EXPECT_EQ(recorder.draws[i].vertices, c.batches[i]);
            EXPECT_EQ(recorder.draws[i].start, 0u);
            EXPECT_EQ(recorder.draws[i].preparedBefore, 1);
        }
        EXPECT_EQ(recorder.prepares, 1);
        EXPECT_EQ(recorder.locks, static_cast<int>(c.batches.size()));
        EXPECT_FALSE(recorder.locked);
        // The last glyph sits at its column however the batches fell.
        EXPECT_FLOAT_EQ(recorder.vertices.back().x, (c.characters - 1) * 8.0f + 16.0f - 0.5f);
    }
}

TEST(GlyphBatcherTest, NothingIsDrawnWhenTheBufferCannotBeLocked) {
    struct Refusing : Recorder {
        GlyphVertex* lock(uint32_t, bool) override { return nullptr; }
    } refusing;
    GlyphBatcher batcher(refusing);
    TextLayout layout;
    layout.compute("abc", -1, -1);
    EXPECT_FALSE(batcher.begin());
    emitGlyphs("abc", layout, -1, sixteenPixelCells(), 0, 0, batcher);
    batcher.end();
    EXPECT_TRUE(refusing.draws.empty());
}
