// The sun texture and the sun billboard record.
#include "render/SunSprite.h"

#include "base/Math.h"
#include "render/Billboard.h"
#include "render/StructTexture.h"

#include <cstring>

namespace {

float clampTo(float v, float hi) { return v < 0.0f ? 0.0f : (v > hi ? hi : v); }

void sunTexel(void* texel, uint32_t x, uint32_t y, _D3DSURFACE_DESC*) {
    const uint8_t v = SunSprite::texelValue(x, y);
    // All four bytes take the glow value, so the texel is a grey whose alpha equals its
    // brightness, and the glow fades out in both.
    std::memset(texel, v, 4);
}

}  // namespace

uint8_t SunSprite::texelValue(uint32_t x, uint32_t y) {
    const float dy = 31.0f - static_cast<float>(y), dx = 31.0f - static_cast<float>(x);
    const float d = Math::fastSqrt(dy * dy + dx * dx);
    float f = (31.0f - d) * (1.0f / 31.0f);
    // Texels in the corners lie beyond the radius, where f is negative and its square would light
    // them again. At a distance of 15.5, f is 0.5 and the two terms, 0.05 and about 0.033, give
    // 21.
    if (f < 0.0f) f = 0.0f;
    const float g = clampTo(0.2f * f * f, 0.2f);
    const float h = clampTo(0.75f * Math::fpow(f, 4.5f), 0.75f);
    return static_cast<uint8_t>(static_cast<int>(255.0f * (g + h)));
}

void SunSprite::createTexture(StructTexture& handle) {
    handle.create(String("SunTex"), kEdge, kEdge, 1, 0, StructTexture::formatA8R8G8B8,
                  StructTexture::poolManaged);
    handle.forEachTexel(sunTexel);
}

Billboard** SunSprite::slots() {
    static Billboard* record[3] = {nullptr, nullptr, nullptr};
    return record;
}

void SunSprite::freeAll() {
    Billboard** record = slots();
    for (int i = 0; i < 3; ++i) {
        delete record[i];
        // A later call then finds a null slot, on which delete does nothing.
        record[i] = nullptr;
    }
}
