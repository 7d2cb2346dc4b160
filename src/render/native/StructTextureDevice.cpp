// Native stand-in for StructTexture's device side: there is no Direct3D, so nothing is created,
// bound or changed; loading by file name still shares a record that is already listed.
#include "render/StructTexture.h"

void StructTexture::StoredTexture::releaseTextures() {}

StructTexture::StructTexture(const String&, const String&, uint32_t, ColorKey*, uint32_t, int32_t, uint32_t)
    : stored(getDefault()) {}
StructTexture::StructTexture(const String&, HICON__*, ColorARGB*, uint32_t, int32_t) : stored(getDefault()) {}

void StructTexture::bind(uint32_t) {}
StructTexture& StructTexture::initDefaultTexture() { return *this; }
StructTexture& StructTexture::load(const String& fileName, ColorKey*, uint32_t, int32_t, uint32_t) {
    if (!fileName.isEmpty()) shareLoaded(fileName);
    return *this;
}
StructTexture& StructTexture::loadFromResource(const String&, const String&, uint32_t, ColorKey*, uint32_t, int32_t,
                                               uint32_t) {
    return *this;
}
StructTexture& StructTexture::create(const String&, CImage::Bitmap&, ColorKey*, uint32_t, int32_t, uint32_t) {
    return *this;
}
StructTexture& StructTexture::create(const String&, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {
    return *this;
}
StructTexture& StructTexture::createCubeMap(const String&, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {
    return *this;
}
StructTexture& StructTexture::load(HICON__*, const String&, ColorARGB*, uint32_t, int32_t) { return *this; }

StructTexture& StructTexture::genMipmaps() { return *this; }
StructTexture& StructTexture::copy(StructTexture& target) { return target; }
StructTexture& StructTexture::setAlphaFromChannel(int32_t) { return *this; }
StructTexture& StructTexture::correctAlphaBorder() { return *this; }
StructTexture& StructTexture::forEachTexel(TexelFunction) { return *this; }
StructTexture& StructTexture::fill(ColorARGB*) { return *this; }
StructTexture& StructTexture::drawRectangle(int32_t, int32_t, int32_t, int32_t, ColorARGB*) { return *this; }
StructTexture& StructTexture::operator*=(const Color&) { return *this; }
StructTexture& StructTexture::mult(StructTexture&, int32_t) { return *this; }
ColorARGB StructTexture::getAverageColor() { return ColorARGB(0, 0, 0, 0); }
StructTexture& StructTexture::resize(int32_t, int32_t) { return *this; }
