// A bitmap font: a texture holding a grid of glyph cells, one cell per byte value, drawn with a
// fixed advance per character. Fonts are registered by name. The shared geometry of every text
// (one dynamic vertex buffer, one quad index buffer) lives here too.
#pragma once

#include "base/List.h"
#include "base/String.h"
#include "render/StructTexture.h"

#include <cstdint>

class UIFont {
public:
    static constexpr uint32_t kFilterPoint = 1;  // D3DTEXF_POINT
    static constexpr uint32_t kQuads = 256;

    UIFont(StructTexture* texture, uint32_t lettersPerRow, float characterAdvance, float lineAdvance, uint32_t rows);

    // A font whose glyph sheet is a PCX picture in the program's RCDATA resources, with the
    // texel alpha taken from a colour channel (StructTexture::setAlphaFromChannel), registered
    // under name. Null when the sheet cannot be loaded.
    static UIFont* fromResource(uint32_t resourceId, float characterAdvance, float lineAdvance, int32_t alphaMode,
                                const String& name);

    UIFont* setName(const String& newName);
    static UIFont* find(const String& name);
    static void deleteAll();
    static List<UIFont*>& registry();

    // Windows build only: the shared buffers on the engine's device.
    static void init();
    // The dynamic vertex buffer lives in the default pool: released before a device reset and
    // created again afterwards. free releases both buffers.
    static void releaseVertexBuffer();
    static void createVertexBuffer();
    static void free();
    static bool hasVertexBuffer();

    float characterAdvance;
    float lineAdvance;
    uint32_t filter = kFilterPoint;
    StructTexture texture;
    uint32_t cellWidth = 0;
    uint32_t cellHeight = 0;
    uint32_t lettersPerRow;
    uint32_t rows;
    String name;
};
