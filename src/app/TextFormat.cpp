// Pattern filling without printf: see TextFormat.h.
#include "app/TextFormat.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Walks the pattern; at each conversion whose letter is one of the accepted letters and while
// arguments remain, asks fill(index, width, zeroPad) for the replacement.
template <typename Fill>
String fillPattern(const char* pattern, const char* letters, int count, int maxLength, Fill fill) {
    std::string out;
    int used = 0;
    const char* p = pattern ? pattern : "";
    while (*p) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        if (p[1] == '%') {
            out += '%';
            p += 2;
            continue;
        }
        const char* q = p + 1;
        const bool zeroPad = *q == '0';
        int width = 0;
        while (*q >= '0' && *q <= '9' && width < 100) width = width * 10 + (*q++ - '0');
        if (*q && std::strchr(letters, *q) && used < count) {
            out += fill(used++, width, zeroPad);
            p = q + 1;
        } else {
            out += *p++;  // not ours: the "%" stays literal, the rest follows as text
        }
    }
    if (maxLength >= 0 && (int)out.size() > maxLength) out.resize((size_t)maxLength);
    return String(out.c_str());
}

}  // namespace

namespace TextFormat {

String withNumbers(const char* pattern, const int* numbers, int count, int maxLength) {
    return fillPattern(pattern, "id", count, maxLength, [&](int index, int width, bool zeroPad) {
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, zeroPad ? "%0*d" : "%*d", width, numbers[index]);
        return std::string(buffer);
    });
}

String withTexts(const char* pattern, const char* const* texts, int count, int maxLength) {
    return fillPattern(pattern, "s", count, maxLength, [&](int index, int width, bool) {
        std::string text = texts[index] ? texts[index] : "";
        if ((int)text.size() < width) text.insert(0, (size_t)(width - (int)text.size()), ' ');
        return text;
    });
}

}  // namespace TextFormat
