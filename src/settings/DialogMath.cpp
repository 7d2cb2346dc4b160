// Typed numbers and window centring of the dialog helpers.
#include "settings/DialogMath.h"

#include <climits>

namespace DialogMath {

// Does the dialogs' number work without keeping any state between calls. Blanks, sign and digits
// share the 12 characters, so three leading blanks leave room for nine digits.
int32_t parseInt(const char* text) {
    if (!text) return 0;
    const int maxChars = 12;
    int i = 0;
    while (i < maxChars && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < maxChars && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < maxChars && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The cap is one above INT32_MAX so that "-2147483648" survives negation as INT32_MIN; the
        // unsigned form drops to INT32_MAX below.
        if (value > int64_t(INT32_MAX) + 1) value = int64_t(INT32_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return int32_t(value);
}

int32_t clamp(int32_t value, int32_t low, int32_t high) {
    return value < low ? low : value > high ? high : value;
}

int centeredOrigin(int screenSize, int windowSize) { return (screenSize >> 1) - (windowSize >> 1); }

}  // namespace DialogMath
