// Line layout of a bitmap-font text with a fixed advance per character: word wrap at a number
// of characters per line, forced breaks inside words that are too long, a line limit with
// trailing dots on the last allowed line, and spaces at line starts that take no room. The
// result is a short list of events by character index that the drawing applies in order.
#pragma once

#include <cstdint>

struct TextLayout {
    enum BreakKind { kLineBreak = 0, kSkippedSpace = 1, kDot = 2 };
    static constexpr int kMaxBreaks = 64;

    struct Break {
        int16_t index;
        int32_t kind;
    };

    Break breaks[kMaxBreaks] = {};
    int32_t breakCount = 0;
    int32_t laidOutLength = 0;  // characters the layout reached; only these are drawn
    int32_t widestColumn = 0;
    int32_t lastLine = 0;
    // Set when the text needed more events than the list holds; the layout then ends at the
    // character that needed one, so nothing past the list is written or drawn.
    bool truncated = false;

    // charactersPerLine below 1: no wrapping; lastLineIndex negative: no line limit.
    void compute(const char* text, int32_t charactersPerLine, int32_t lastLineIndex);
};
