// Fills translated patterns with known arguments. A translation is data: a pattern may hold any
// "%" sequence, and only the conversions the caller supplies are filled, in order; every other
// sequence is copied as it stands, so a stray "%s" or "%n" in a text can never reach a printf
// formatter with the wrong arguments. "%%" gives one "%". The result is cut to maxLength bytes.
#pragma once

#include "base/String.h"

namespace TextFormat {

// Fills "%i" / "%d" (with an optional width such as "%02i") from the numbers, in order.
String withNumbers(const char* pattern, const int* numbers, int count, int maxLength);
// Fills "%s" from the texts, in order.
String withTexts(const char* pattern, const char* const* texts, int count, int maxLength);

}  // namespace TextFormat
