// Font records and the font registry.
#include "widgets/UIFont.h"

#include "base/Log.h"
#include "widgets/WidgetPlatform.h"

UIFont::UIFont(StructTexture* newTexture, uint32_t lettersPerRow, float characterAdvance, float lineAdvance,
               uint32_t rows)
    : characterAdvance(characterAdvance), lineAdvance(lineAdvance), lettersPerRow(lettersPerRow), rows(rows) {
    Log::enter("UIFont", "UIFont");
    // A null texture leaves the default-constructed handle in place.
    if (newTexture) texture = *newTexture;
    uint32_t width = 0, height = 0;
    WidgetPlatform::current().textureSize(texture, width, height);
    // A zero count gives a zero cell instead of a division by zero. A sheet 256 pixels wide with
    // 16 letters per row gives cells 16 pixels wide.
    cellWidth = lettersPerRow ? width / lettersPerRow : 0;
    cellHeight = rows ? height / rows : 0;
    Log::info("NumLettersWidth:    %i", static_cast<int>(lettersPerRow));
    Log::info("dwNumLettersHeight: %i", static_cast<int>(rows));
    Log::leave();
}

UIFont* UIFont::fromResource(uint32_t resourceId, float characterAdvance, float lineAdvance, int32_t alphaMode,
                             const String& fontName) {
    StructTexture sheet;
    sheet.loadFromResource(fontName, "pcx", resourceId);
    if (sheet.isDefault()) return nullptr;
    sheet.setAlphaFromChannel(alphaMode);
    // The 16 by 16 grid has 256 cells, one for each byte value. The constructor does not register
    // the font; setName does, and returns it.
    return (new UIFont(&sheet, 16, characterAdvance, lineAdvance, 16))->setName(fontName);
}

List<UIFont*>& UIFont::registry() {
    static List<UIFont*> fonts;
    return fonts;
}

// Call it once per font, since each call adds another registry entry.
UIFont* UIFont::setName(const String& newName) {
    name = newName;
    registry().pushBack(this);
    return this;
}

// When two fonts share a name, the one registered first is returned.
UIFont* UIFont::find(const String& wanted) {
    for (List<UIFont*>::Node* node = registry().first(); node; node = node->next)
        if (node->element->name == wanted) return node->element;
    return nullptr;
}

// Deletes the registered fonts, so pointers obtained from find or kept in a Text must not be used
// afterwards.
void UIFont::deleteAll() { registry().clear(true); }
