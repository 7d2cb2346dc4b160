// The tips balloon's widgets, their layout and the texts of the tip on display.
#include "app/InfoToolTip.h"

#include "ResourceIds.h"
#include "base/Language.h"
#include "base/Log.h"
#include "widgets/UIFont.h"

#include <utility>

namespace {

// D3DTEXF_POINT: the pictures are drawn texel for texel, unscaled.
constexpr uint32_t kFilterPoint = 1;

// The balloon's top right corner: 20 units left of the screen's right edge, 15 below its top.
constexpr int32_t kBalloonX = 1580;
constexpr int32_t kBalloonY = 15;
// The three layers rise from the balloon over its buttons and box to the texts, so the parts keep
// numbers above the picture they lie on.
constexpr int kBalloonLayer = 10;
constexpr int kControlLayer = 11;
constexpr int kTextLayer = 12;

// Wrapped in a function because the constructor needs the count in its initializer list, where the
// log's enter and leave calls could not stand around it.
int tipCount() {
    Log::enter("InfoToolTip", "initTips");
    const int count = TipsState::countFromLanguage();
    Log::leave();
    return count;
}

// A part of the balloon: placed in pixels relative to it, following its position and fade.
void placeOnBalloon(Panel& part, Panel* balloon, int32_t x, int32_t y) {
    part.x = x;
    part.y = y;
    part.alphaBlend = 1;
    part.sizeInVirtualUnits = 0;
    part.positionInVirtualUnits = 0;
    part.filter = kFilterPoint;
    part.setParent(balloon);
}

void placeText(Text& text, Panel* balloon, int32_t x, int32_t y) {
    text.x = x;
    text.y = y;
    // Text has one units flag of its own; 0 makes x and y count in pixels, like the other parts on
    // the unscaled picture.
    text.virtualUnits = 0;
    text.setParent(balloon);
}

StructTexture picture(const char* name, uint32_t resourceId) {
    ColorKey cyan;
    cyan.set(0, 255, 255, 0);
    StructTexture texture;
    texture.loadFromResource(name, "pcx", resourceId, &cyan, 1, 1, StructTexture::poolManaged);
    return texture;
}

}  // namespace

InfoToolTip::Pictures InfoToolTip::Pictures::fromResources() {
    Pictures p;
    p.balloon = picture("Info Tool Tip", IDR_TIP_BALLOON);
    p.closeNormal = picture("Tool Tip Close Normal", IDR_TIP_CLOSE_NORMAL);
    p.closePressed = picture("Tool Tip Close Pressed", IDR_TIP_CLOSE_PRESSED);
    p.closeHovered = picture("Tool Tip Close Hovered", IDR_TIP_CLOSE_HOVERED);
    p.nextNormal = picture("Tool Tip Next Normal", IDR_TIP_NEXT_NORMAL);
    p.nextPressed = picture("Tool Tip Next Pressed", IDR_TIP_NEXT_PRESSED);
    p.nextHovered = picture("Tool Tip Next Hovered", IDR_TIP_NEXT_HOVERED);
    p.boxUnchecked = picture("Tool Tip OK Normal", IDR_TIP_OK_NORMAL);
    p.boxChecked = picture("Tool Tip OK Checked", IDR_TIP_OK_CHECKED);
    return p;
}

// Button takes the pictures in the order normal, pressed, hovered. The owner is only stored here,
// as the balloon is still under construction at this point.
InfoToolTip::CloseButton::CloseButton(InfoToolTip& owner, Pictures& pictures, UIFont* font)
    : Button(&pictures.closeNormal, &pictures.closePressed, &pictures.closeHovered, "", font, kControlLayer),
      owner(owner) {}

// A click that fires while the button is still held (the cursor left the pressed button) is
// no click of the user's.
void InfoToolTip::CloseButton::onClick() {
    if (!input().leftButton) owner.hide();
}

InfoToolTip::NextButton::NextButton(InfoToolTip& owner, Pictures& pictures, UIFont* font)
    : Button(&pictures.nextNormal, &pictures.nextPressed, &pictures.nextHovered, "", font, kControlLayer),
      owner(owner) {}

// Drops clicks under the same held-button rule as the close button. It calls nextTip and not
// showTip, because the balloon is already open and needs new contents, not another fade-in.
void InfoToolTip::NextButton::onClick() {
    if (!input().leftButton) owner.nextTip(false);
}

InfoToolTip::NotShowAgainCheckbox::NotShowAgainCheckbox(InfoToolTip& owner, Pictures& pictures, UIFont* font)
    : Checkbox(&pictures.boxUnchecked, &pictures.boxChecked, "", font, 12, -2, kControlLayer), owner(owner) {}

// Every toggle is stored at once.
void InfoToolTip::NotShowAgainCheckbox::onChecked() { owner.tips.setNotShowAgain(true); }
void InfoToolTip::NotShowAgainCheckbox::onUnchecked() { owner.tips.setNotShowAgain(false); }

// The store stays the caller's: it has to outlive the balloon unless ownership is handed over
// afterwards, as create does. Members are initialised in the order the class declares them, so
// tips is ready before the widgets are built.
InfoToolTip::InfoToolTip(Pictures& pictures, UIFont* font, TipsState::Store* store, uint32_t nowMs,
                         uint32_t delayMs)
    : UIDialog(&pictures.balloon, kBalloonLayer, 8, 8, 223, 28, 0.75f, 0.14f),
      tips(tipCount(), store, nowMs, delayMs),
      title(font, kTextLayer, -1, 0, 0.5f, 0.1f),
      body(font, kTextLayer, 35, 0, 0.5f, 0.1f),
      box(*this, pictures, font),
      close(*this, pictures, font),
      next(*this, pictures, font) {
    x = kBalloonX;
    y = kBalloonY;
    // Anchor 1, 0 makes x and y name the top right corner, so the picture extends left and down
    // from 1580, 15 whatever its width.
    anchorX = 1.0f;
    anchorY = 0.0f;
    alphaBlend = 1;
    sizeInVirtualUnits = 0;
    keepOnScreen = 1;
    debugCross = 0;
    debugFrame = 0;
    debug = 0;
    filter = kFilterPoint;
    setCropBottom(0.32f);
    setCropLeft(0.025f);
    // Replaces only the top byte, the alpha, with 127 of 255, about half opaque; the colour bits
    // below it stay as the base class set them.
    colour = (colour & 0x00FFFFFFu) | (127u << 24);

    placeText(title, this, 9, 10);
    placeText(body, this, 12, 30);
    placeOnBalloon(close, this, 225, 10);
    close.setCropBottom(0.1f);
    close.setCropRight(0.1f);
    placeOnBalloon(next, this, 169, 153);
    next.setCropBottom(0.16f);
    placeOnBalloon(box, this, 14, 154);
}

InfoToolTip::~InfoToolTip() = default;

InfoToolTip* InfoToolTip::create(Registry::Key key, uint32_t nowMs) {
    Pictures pictures = Pictures::fromResources();
    std::unique_ptr<TipsState::Store> store(new TipsState::RegistryStore(key));
    InfoToolTip* balloon = new InfoToolTip(pictures, UIFont::find("Tahoma Black"), store.get(), nowMs, 1000);
    // Moving the pointer leaves the store at the same address, so the one given to the constructor
    // stays valid. ownedStore is declared before tips and is therefore destroyed after it.
    balloon->ownedStore = std::move(store);
    return balloon;
}

void InfoToolTip::free(InfoToolTip*& balloon) {
    delete balloon;
    balloon = nullptr;
}

void InfoToolTip::update(uint32_t nowMs) {
    // Not forced, so a ticked box keeps the balloon closed at start-up.
    if (tips.checkTimer(nowMs)) showTip(false);
}

// The tip is chosen and its texts are set before any part is shown, so a refusal leaves the
// balloon as it was and the fade-in starts with the new tip.
bool InfoToolTip::showTip(bool force) {
    if (!nextTip(force)) return false;
    close.show();
    title.show();
    body.show();
    box.show();
    next.show();
    fadeIn();
    return true;
}

bool InfoToolTip::nextTip(bool force) {
    if (tips.getCount() == 0) {
        Log::write("InfoToolTip: the language names no tips (\"InfoToolTipCount\"); the balloon stays closed\n");
        return false;
    }
    // Box and texts change only once a tip was granted; a refusal leaves the former contents
    // standing.
    if (!tips.next(force)) return false;
    syncBox();
    updateTexts();
    return true;
}

// Writes the field and the picture directly instead of going through onChecked or onUnchecked, so
// showing the stored choice does not store it again.
void InfoToolTip::syncBox() {
    const int32_t wanted = tips.isNotShowAgain() ? 1 : 0;
    if (box.checked == wanted) return;
    box.checked = wanted;
    box.setTex(wanted ? &box.checkedTexture : &box.uncheckedTexture);
}

void InfoToolTip::updateTexts() {
    // Current tip 0 means none has been chosen yet, which a change of language can meet before the
    // first tip. The captions then wait too, and nextTip fills them in.
    if (tips.getCurrent() == 0) return;
    title.setText(tips.titleText().c_str());
    body.setText(tips.bodyText().c_str());
    title.update();
    body.update();
    Language& language = Language::get();
    next.setCaption(language.getText("Next"));
    box.setCaption(language.getText("Not_Show_Again"));
}
