// Native stand-in: the ANSI code page is Windows-1252, as on the Western systems it stands for.
#include "base/CodePagePlatform.h"

#include "base/Utf8.h"
#include "base/Windows1252.h"

#include <string>

String CodePagePlatform::ansiToUtf8(const char* text, int length) {
    std::u16string units;
    for (int i = 0; i < length; ++i) {
        const char32_t c = Windows1252::toUnicode(static_cast<unsigned char>(text[i]));
        // The unused codes keep their byte value, as the system's conversion does.
        units.push_back(char16_t(c ? c : static_cast<unsigned char>(text[i])));
    }
    return Utf8::fromUtf16(units);
}
