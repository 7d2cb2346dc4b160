// Names as the desktop keeps them: UTF-8 in a String, converted to and from the platform's
// UTF-16 only where a call needs it. The form is lossless for every sequence of 16-bit units a
// file name may hold: a surrogate without its partner (which the file system allows) is kept as
// its own three-byte sequence, so it comes back as the unit it was.
#pragma once

#include "base/String.h"

#include <string>

namespace Utf8 {

// The UTF-16 units of the text; false (and nothing in units) when the bytes are not UTF-8:
// a stray continuation byte, a sequence cut short, an over-long form or a code above U+10FFFF.
bool toUtf16(const char* text, int length, std::u16string& units);
inline bool toUtf16(const String& text, std::u16string& units) {
    return toUtf16(text.c_str(), text.getLength(), units);
}
// The units as UTF-8; never fails.
String fromUtf16(const char16_t* units, size_t count);
inline String fromUtf16(const std::u16string& units) { return fromUtf16(units.data(), units.size()); }

bool isValid(const String& text);
// The number of UTF-16 units the text takes (the platform's measure of a path); -1 when the
// text is not UTF-8.
int utf16Length(const String& text);

// Reads the code point at p and moves p behind it; false (p moved by one byte) for a byte that
// does not start a well-formed sequence within end.
bool next(const char*& p, const char* end, char32_t& code);

}  // namespace Utf8
