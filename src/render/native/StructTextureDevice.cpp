// Native half (split class; new device code uses RenderBackend) of the device members of
// StructTexture that portable code calls: there is no Direct3D, so nothing is created or
// changed; loading by file name still shares a record that is already listed. The members only
// Windows code calls have no stand-in.
#include "render/StructTexture.h"

void StructTexture::StoredTexture::releaseTextures() {}

StructTexture& StructTexture::load(const String& fileName, ColorKey*, uint32_t, int32_t, uint32_t) {
    if (!fileName.isEmpty()) shareLoaded(fileName);
    return *this;
}
StructTexture& StructTexture::loadFromResource(const String&, const String&, uint32_t, ColorKey*, uint32_t, int32_t,
                                               uint32_t) {
    return *this;
}
StructTexture& StructTexture::create(const String&, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {
    return *this;
}
StructTexture& StructTexture::setAlphaFromChannel(int32_t) { return *this; }
StructTexture& StructTexture::forEachTexel(TexelFunction) { return *this; }
StructTexture& StructTexture::genMipmaps() { return *this; }
StructTexture& StructTexture::copy(StructTexture& target) { return target; }
StructTexture& StructTexture::correctAlphaBorder() { return *this; }
StructTexture& StructTexture::fill(ColorARGB*) { return *this; }
StructTexture& StructTexture::drawRectangle(int32_t, int32_t, int32_t, int32_t, ColorARGB*) { return *this; }
StructTexture& StructTexture::operator*=(const Color&) { return *this; }
StructTexture& StructTexture::mult(StructTexture&, int32_t) { return *this; }
ColorARGB StructTexture::getAverageColor() { return ColorARGB(0, 0, 0, 0); }
StructTexture& StructTexture::resize(int32_t, int32_t) { return *this; }
StructTexture& StructTexture::load(HICON__*, const String&, ColorARGB*, uint32_t, int32_t) { return *this; }
