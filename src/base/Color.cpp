// Colour conversions.
#include "base/Color.h"

namespace {

// Converts between packed, float and COLORREF colours one byte at a time.
const float kByteToUnit = 0.003921569f;  // 1 / 255

}  // namespace

Color::Color(const ColorARGB& p)
    : r(static_cast<float>(p.getRed()) * kByteToUnit),
      g(static_cast<float>(p.getGreen()) * kByteToUnit),
      b(static_cast<float>(p.getBlue()) * kByteToUnit),
      a(static_cast<float>(p.getAlpha()) * kByteToUnit) {}

// Red sits in the lowest byte of a COLORREF: 0x00FF8040 gives red 0x40, green 0x80, blue 0xFF,
// stored as 0xFF4080FF.
void ColorARGB::setFromCOLORREF(uint32_t colorref) {
    int red = static_cast<int>(colorref & 0xFF);
    int green = static_cast<int>((colorref >> 8) & 0xFF);
    int blue = static_cast<int>((colorref >> 16) & 0xFF);
    *this = ColorARGB(255, red, green, blue);
}

// Alpha is dropped, so converting back yields 255.
uint32_t ColorARGB::toCOLORREF() const {
    return (static_cast<uint32_t>(getBlue()) << 16) | (static_cast<uint32_t>(getGreen()) << 8) |
           static_cast<uint32_t>(getRed());
}
