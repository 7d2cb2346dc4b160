// Line layout: word wrap, forced breaks, line limit with dots, leading spaces, overflow.
#include "widgets/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {
using Breaks = std::vector<std::pair<int, int>>;

Breaks breaksOf(const TextLayout& layout) {
    Breaks out;
    for (int i = 0; i < layout.breakCount; ++i) out.push_back({layout.breaks[i].index, layout.breaks[i].kind});
    return out;
}
}  // namespace

TEST(TextLayoutTest, Examples) {
    struct Case {
        const char* text;
        int perLine, lastLine;
        Breaks breaks;
        int laidOut, widest, lines;
    };
    const Case cases[] = {
        {"one two three", 7, -1, {{7, 0}}, 13, 6, 1},
        {"one two three four five", 7, 1, {{7, 0}, {13, 2}, {14, 2}, {15, 2}, {16, 2}}, 16, 8, 1},
        {"one two three", 7, 0, {}, 8, 8, 0},
        {"abcdefghij", 4, -1, {{4, 0}, {9, 0}}, 10, 4, 1},
        {"  lead space", -1, -1, {{0, 1}, {1, 1}}, 12, 9, 0},
        {"", 7, -1, {}, 0, 0, 0},
        {"no wrapping at all here", -1, -1, {}, 23, 22, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayout layout;
        layout.compute(c.text, c.perLine, c.lastLine);
        EXPECT_EQ(breaksOf(layout), c.breaks);
        EXPECT_EQ(layout.laidOutLength, c.laidOut);
        EXPECT_EQ(layout.widestColumn, c.widest);
        EXPECT_EQ(layout.lastLine, c.lines);
        EXPECT_FALSE(layout.truncated);
    }
}

TEST(TextLayoutTest, MoreEventsThanTheListHoldsEndTheLayout) {
    // A file name with a long run of spaces after a wrap needs one event per space; a narrow
    // line forces one per character. Neither may write past the 64 entries.
    struct Case {
        std::string text;
        int perLine;
    };
    const Case cases[] = {
        {"a" + std::string(80, ' ') + "b", 10},
        {"abcdefghij " + std::string(200, ' ') + "x", 10},
        {std::string(259, 'w'), 1},
        {std::string(259, ' '), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perLine);
        struct Guarded {
            TextLayout layout;
            unsigned char after[64];
        } guarded;
        std::fill(std::begin(guarded.after), std::end(guarded.after), 0xAB);
        guarded.layout.compute(c.text.c_str(), c.perLine, -1);
        EXPECT_TRUE(guarded.layout.truncated);
        EXPECT_EQ(guarded.layout.breakCount, TextLayout::kMaxBreaks);
        EXPECT_LT(guarded.layout.laidOutLength, static_cast<int>(c.text.size()));
        // Every recorded event lies before the end of the layout.
        for (int i = 0; i < guarded.layout.breakCount; ++i)
            EXPECT_LT(guarded.layout.breaks[i].index, guarded.layout.laidOutLength);
        for (unsigned char byte : guarded.after) EXPECT_EQ(byte, 0xAB);
    }
}
