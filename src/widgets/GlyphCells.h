// Which cell of the glyph sheets draws a byte of a text. The sheets are laid out in code page
// 1252; four cells that 1252 leaves unused hold the letters Ő Ű ő ű of code page 1250, in which
// the Hungarian texts are written. While Hungarian is the current language, its bytes of those
// letters (which 1252 reads as Õ Û õ û) draw from those cells. The fifth unused cell holds a
// placeholder for characters the sheets lack.
//
// File names are UTF-8 (base/Utf8.h); cellsOf turns one into the cells that draw it, for a Text
// whose bytes are cells (Text::languageBytes off). The cells are for the eye only: a name is
// always taken from the item, never from its label.
#pragma once

#include "base/String.h"

#include <string>

namespace GlyphCells {

// The cell of the placeholder.
unsigned char placeholder();
// One cell per character of a UTF-8 text: its 1252 byte, the cells of Ő Ű ő ű, the placeholder
// for any other character and for each byte that is not UTF-8.
std::string cellsOf(const String& utf8);

// The byte-to-cell table of texts in code page 1250.
const unsigned char* table1250();
// The table for the current language's texts; null when every byte is its own cell.
const unsigned char* forCurrentLanguage();

}  // namespace GlyphCells
