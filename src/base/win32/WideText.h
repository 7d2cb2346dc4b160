// The wide-character side of names on Windows: the UTF-8 that the program keeps, as the UTF-16
// that the system's W calls take and give (wchar_t is 16 bits there).
#pragma once

#include "base/String.h"

#include <string>

namespace WideText {

// False (wide left empty) when the text is not UTF-8; such a text names nothing the system has.
bool toWide(const String& text, std::wstring& wide);
// length -1: up to the terminating zero.
String fromWide(const wchar_t* wide, int length = -1);
// Bytes of the system's ANSI code page.
String fromAnsi(const char* text, int length = -1);

}  // namespace WideText
