// The system's ANSI code page through kernel32.
#include "base/CodePagePlatform.h"

#include "base/win32/WideText.h"

String CodePagePlatform::ansiToUtf8(const char* text, int length) {
    return WideText::fromAnsi(text, length);
}
