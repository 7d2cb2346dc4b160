// The layout walk over a NUL-terminated text.
#include "widgets/TextLayout.h"

namespace {
// Length of the word after the spaces that follow position k: at least 1.
int32_t nextWordLength(const char* text, int32_t k) {
    // Called with k on a space, so k + 1 is at worst the terminating NUL. Trailing spaces with no
    // word after them yield 0 letters, which the return raises to 1.
    int32_t at = k + 1;
    while (text[at] == ' ') ++at;
    int32_t length = 0;
    while (text[at + length] != '\0' && text[at + length] != ' ') ++length;
    return length < 1 ? 1 : length;
}
}  // namespace

void TextLayout::compute(const char* text, int32_t charactersPerLine, int32_t lastLineIndex) {
    breakCount = 0;
    laidOutLength = 0;
    widestColumn = 0;
    lastLine = 0;
    truncated = false;
    if (!text) return;

    const int32_t n = charactersPerLine;
    int32_t k = 0, line = 0, column = 0;
    auto record = [&](int32_t index, int32_t kind) {
        if (breakCount >= kMaxBreaks) {
            truncated = true;
            return false;
        }
        // The index is narrowed to 16 bits, so a text must stay below 32768 characters; Text holds
        // at most 259.
        breaks[breakCount].index = static_cast<int16_t>(index);
        breaks[breakCount].kind = kind;
        ++breakCount;
        return true;
    };

    for (; text[k] != '\0'; ++k) {
        const bool space = text[k] == ' ';
        // The column stays 0, so a run of spaces after a break leaves the next word flush with the
        // line start.
        if (space && column == 0) {
            if (!record(k, kSkippedSpace)) break;
            continue;
        }
        if (n >= 1 && (lastLineIndex < 0 || line < lastLineIndex)) {
            bool lineEnds = false;
            if (column < n && space) {
                // Columns count from 0 and column n still belongs to the line. With n = 10 and a
                // space at column 6, a word of 4 letters ends at column 10 and stays; 5 letters
                // give 11 and the line ends at the space.
                lineEnds = column + nextWordLength(text, k) > n;
            } else if (column >= n) {
                if (!space) widestColumn = n;
                lineEnds = true;
            }
            if (lineEnds) {
                if (!record(k, kLineBreak)) break;
                ++line;
                column = 0;
                continue;
            }
        }
        if (column > widestColumn) widestColumn = column;
        if (line > lastLine) lastLine = line;
        // With n = 10 the events fall on columns 8, 9 and 10. At column 11 the walk stops, and
        // laidOutLength excludes that character.
        if (lastLineIndex > 0 && line >= lastLineIndex && n > 0 && column > n - 3) {
            if (!record(k, kDot)) break;
        }
        if (n > 0 && column > n) break;
        ++column;
    }
    laidOutLength = k;
}
