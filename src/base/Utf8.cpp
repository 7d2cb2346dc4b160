// UTF-8 and UTF-16 conversions.
#include "base/Utf8.h"

namespace {

void put(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

}  // namespace

bool Utf8::next(const char*& p, const char* end, char32_t& code) {
    const unsigned char lead = static_cast<unsigned char>(*p);
    int count = 0;
    char32_t c = 0, least = 0;
    if (lead < 0x80) {
        code = lead;
        ++p;
        return true;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        count = 1, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 2, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 3, c = lead & 0x07, least = 0x10000;
    } else {
        ++p;
        return false;
    }
    if (end - p <= count) {
        ++p;
        return false;
    }
    for (int i = 1; i <= count; ++i) {
        const unsigned char b = static_cast<unsigned char>(p[i]);
        if ((b & 0xC0) != 0x80) {
            ++p;
            return false;
        }
        c = (c << 6) | (b & 0x3F);
    }
    if (c < least || c > 0x10FFFF) {
        ++p;
        return false;
    }
    p += count + 1;
    code = c;
    return true;
}

bool Utf8::toUtf16(const char* text, int length, std::u16string& units) {
    units.clear();
    const char* p = text;
    const char* end = text + (length > 0 ? length : 0);
    while (p < end) {
        char32_t c;
        if (!next(p, end, c)) {
            units.clear();
            return false;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            units.push_back(char16_t(0xD800 + (c >> 10)));
            units.push_back(char16_t(0xDC00 + (c & 0x3FF)));
        } else {
            units.push_back(char16_t(c));
        }
    }
    return true;
}

String Utf8::fromUtf16(const char16_t* units, size_t count) {
    std::string out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        char32_t c = units[i];
        // A pair becomes one code point; a lone surrogate stays itself.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00);
            ++i;
        }
        put(out, c);
    }
    return String(out.data(), int(out.size()));
}

bool Utf8::isValid(const String& text) { return utf16Length(text) >= 0; }

int Utf8::utf16Length(const String& text) {
    const char* p = text.c_str();
    const char* end = p + text.getLength();
    int n = 0;
    while (p < end) {
        char32_t c;
        if (!next(p, end, c)) return -1;
        n += c >= 0x10000 ? 2 : 1;
    }
    return n;
}
