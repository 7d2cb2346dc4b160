// Which cell of the glyph sheets draws a byte of a text. The sheets are laid out in code page
// 1252; four cells that 1252 leaves unused hold the letters Ő Ű ő ű of code page 1250, in which
// the Hungarian texts are written. While Hungarian is the current language, its bytes of those
// letters (which 1252 reads as Õ Û õ û) draw from those cells.
#pragma once

namespace GlyphCells {

// The byte-to-cell table of texts in code page 1250.
const unsigned char* table1250();
// The table for the current language's texts; null when every byte is its own cell.
const unsigned char* forCurrentLanguage();

}  // namespace GlyphCells
