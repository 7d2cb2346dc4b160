// The platform side of single-byte text: bytes in the system's ANSI code page (the names that
// earlier versions stored, drop lists of older programs) read as UTF-8, the form names are kept
// in. Implemented in win32/ (the system's code page) and native/ (Windows-1252).
#pragma once

#include "base/String.h"

namespace CodePagePlatform {
String ansiToUtf8(const char* text, int length);
}
