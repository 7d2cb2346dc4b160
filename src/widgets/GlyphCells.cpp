// The glyph cells of the 1250 letters that code page 1252 lacks. The asset check reads the
// table below and holds it against the glyph sheet maker's layout.
#include "widgets/GlyphCells.h"

#include "base/Language.h"

namespace {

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
