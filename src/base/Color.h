// Colours: the float colour (r, g, b, a), Direct3D's packed 32-bit colour and the colour key
// that the texture loaders turn into transparency. Constructors take alpha first, like
// Direct3D's D3DCOLOR_ARGB.
#pragma once

#include <cstdint>

class ColorARGB;

class Color {
public:
    float r, g, b, a;

    Color() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    Color(float a_, float r_, float g_, float b_) : r(r_), g(g_), b(b_), a(a_) {}
    // Each byte times 1/255.
    explicit Color(const ColorARGB& packed);

    Color operator*(float f) const { return Color(a * f, r * f, g * f, b * f); }
};

// One 32-bit value 0xAARRGGBB, so that its bytes in memory are blue, green, red, alpha.
class ColorARGB {
public:
    uint32_t value;

    // Alpha 255, red 0, green 127, blue 127.
    ColorARGB() : ColorARGB(255, 0, 127, 127) {}
    ColorARGB(int a, int r, int g, int b)
        : value((static_cast<uint32_t>(a & 0xFF) << 24) | (static_cast<uint32_t>(r & 0xFF) << 16) |
                (static_cast<uint32_t>(g & 0xFF) << 8) | static_cast<uint32_t>(b & 0xFF)) {}

    int getAlpha() const { return static_cast<int>(value >> 24); }
    int getRed() const { return static_cast<int>((value >> 16) & 0xFF); }
    int getGreen() const { return static_cast<int>((value >> 8) & 0xFF); }
    int getBlue() const { return static_cast<int>(value & 0xFF); }

    Color toColor() const { return Color(*this); }

    // A Windows COLORREF is 0x00BBGGRR; alpha becomes 255.
    void setFromCOLORREF(uint32_t colorref);
    uint32_t toCOLORREF() const;
};

static_assert(sizeof(ColorARGB) == 4, "ColorARGB must be one packed 32-bit colour");

// A pixel whose three channels all lie within key +- tolerance becomes transparent.
class ColorKey {
public:
    uint8_t red, green, blue, tolerance;

    ColorKey() : red(0), green(0), blue(0), tolerance(0) {}
    void set(uint8_t r, uint8_t g, uint8_t b, uint8_t t) {
        red = r;
        green = g;
        blue = b;
        tolerance = t;
    }
};
