// File names are drawn from the cells the glyph sheets have; everything else shows the
// placeholder, one per character.
#include "widgets/GlyphCells.h"

#include <gtest/gtest.h>

#include <string>

TEST(GlyphCells, NamesBecomeOneCellPerCharacter) {
    const std::string box(1, char(GlyphCells::placeholder()));
    const struct {
        const char* name;
        std::string cells;
    } rows[] = {
        {"Notes.txt", "Notes.txt"},
        {"B\xC3\xA4r \xE2\x82\xAC", "B\xE4r \x80"},                     // Bär €: their 1252 bytes
        {"\xC5\x90\xC5\xB1", "\x8D\x9D"},                               // Ő ű: the added cells
        {"\xE6\x97\xA5\xE6\x9C\xAC.txt", box + box + ".txt"},           // 日本: none
        {"\xCE\xA9mega", box + "mega"},                                 // Ω: none
        {"a\x01" "b", "a" + box + "b"},                                 // a control character
        {"B\xE4r", "B" + box + "r"},                                    // bytes that are not UTF-8
    };
    for (const auto& row : rows) EXPECT_EQ(GlyphCells::cellsOf(row.name), row.cells) << row.name;
}
