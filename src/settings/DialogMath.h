// The arithmetic of the dialog helpers, kept apart from the window calls so it is tested natively:
// reading a typed number and centring a window on the screen.
#pragma once

#include <cstdint>

namespace DialogMath {

// The decimal number at the start of a control's text: at most its first 12 characters, leading
// blanks and one sign allowed, anything after the digits ignored, 0 without digits. A number
// beyond the int32 range stops at INT32_MIN or INT32_MAX instead of overflowing.
int32_t parseInt(const char* text);

// The value limited to low..high.
int32_t clamp(int32_t value, int32_t low, int32_t high);

// The left (or top) edge that puts a window of this size at the centre of the screen; both halves
// rounded down, so 301 on 1024 gives 362.
int centeredOrigin(int screenSize, int windowSize);

}  // namespace DialogMath
