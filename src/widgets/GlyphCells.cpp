// The glyph cells of the 1250 letters that code page 1252 lacks. The asset check reads the
// table below and holds it against the glyph sheet maker's layout.
#include "widgets/GlyphCells.h"

#include "base/Language.h"
#include "base/Utf8.h"
#include "base/Windows1252.h"

namespace {

// The placeholder's cell, as the glyph sheet maker draws it.
constexpr unsigned char kPlaceholderCell = 0x81;

// (character, cell) of the letters that 1252 lacks.
struct Extra {
    char32_t code;
    unsigned char cell;
};
constexpr Extra kExtra[] = {{0x0150, 0x8D}, {0x0170, 0x8F}, {0x0151, 0x90}, {0x0171, 0x9D}};

struct Moved {
    unsigned char byte, cell;
};
// (1250 byte, cell): Ő, Ű, ő, ű.
constexpr Moved kMoved1250[] = {
    {0xD5, 0x8D},
    {0xDB, 0x8F},
    {0xF5, 0x90},
    {0xFB, 0x9D},
};

struct Table {
    unsigned char cells[256];
    Table() {
        for (int i = 0; i < 256; ++i) cells[i] = static_cast<unsigned char>(i);
        for (const Moved& m : kMoved1250) cells[m.byte] = m.cell;
    }
};

}  // namespace

const unsigned char* GlyphCells::table1250() {
    static const Table table;
    return table.cells;
}

const unsigned char* GlyphCells::forCurrentLanguage() {
    const Language& language = Language::get();
    // The Hungarian package is the one written in code page 1250.
    if (language.getLanguageName(language.getCurrent()) == String("Hungarian")) return table1250();
    return nullptr;
}

unsigned char GlyphCells::placeholder() { return kPlaceholderCell; }

std::string GlyphCells::cellsOf(const String& utf8) {
    std::string cells;
    const char* p = utf8.c_str();
    const char* end = p + utf8.getLength();
    while (p < end) {
        char32_t code = 0;
        if (!Utf8::next(p, end, code)) {
            cells.push_back(char(kPlaceholderCell));
            continue;
        }
        int cell = Windows1252::fromUnicode(code);
        for (const Extra& extra : kExtra)
            if (extra.code == code) cell = extra.cell;
        // Control characters have no glyph, and a zero would end the label.
        if (cell < 0x20 || cell == 0x7F) cell = kPlaceholderCell;
        cells.push_back(char(cell));
    }
    return cells;
}
