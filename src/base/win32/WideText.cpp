// UTF-8 names to and from the system's UTF-16.
#include "base/win32/WideText.h"

#include "base/Utf8.h"

#include <cstring>
#include <cwchar>

#include <windows.h>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t is UTF-16 on Windows");

bool WideText::toWide(const String& text, std::wstring& wide) {
    std::u16string units;
    wide.clear();
    if (!Utf8::toUtf16(text, units)) return false;
    wide.assign(units.begin(), units.end());
    return true;
}

String WideText::fromWide(const wchar_t* wide, int length) {
    if (!wide) return String();
    const size_t count = length < 0 ? std::wcslen(wide) : size_t(length);
    return Utf8::fromUtf16(reinterpret_cast<const char16_t*>(wide), count);
}

String WideText::fromAnsi(const char* text, int length) {
    if (!text) return String();
    const int count = length < 0 ? int(std::strlen(text)) : length;
    if (count == 0) return String();
    const int n = MultiByteToWideChar(CP_ACP, 0, text, count, nullptr, 0);
    if (n <= 0) return String();
    std::wstring wide(size_t(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, count, &wide[0], n);
    return fromWide(wide.c_str(), n);
}
