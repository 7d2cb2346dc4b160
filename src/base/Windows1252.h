// The Windows-1252 code page (Western European), which the glyph sheets are laid out in and
// which the Windows of this program's users most often reads single-byte names in.
#pragma once

namespace Windows1252 {

// The character of a byte; 0 for the five codes the page leaves unused (0x81, 0x8D, 0x8F,
// 0x90, 0x9D).
char32_t toUnicode(unsigned char byte);
// The byte of a character; -1 when the page has none for it.
int fromUnicode(char32_t code);

}  // namespace Windows1252
