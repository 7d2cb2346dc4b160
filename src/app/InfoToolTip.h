// The tips balloon: a draggable dialog near the top right corner of the view that shows one
// numbered usage tip at a time (title, wrapped body text, a close button, a "Next" button and the
// "Don't show this again" box). Which tip shows and what is stored lives in TipsState; this class
// builds the widgets, fills their texts from the current language and fades the balloon in and
// out. The balloon and its parts live in the widget list and are drawn by Widget::renderAll.
#pragma once

#include "app/TipsState.h"
#include "base/Registry.h"
#include "render/StructTexture.h"
#include "widgets/Button.h"
#include "widgets/Checkbox.h"
#include "widgets/Text.h"
#include "widgets/UIDialog.h"

#include <cstdint>
#include <memory>

class UIFont;

class InfoToolTip : public UIDialog {
public:
    // The balloon's pictures; fromResources loads the program's own (PCX, cyan colour key).
    struct Pictures {
        StructTexture balloon;
        StructTexture closeNormal, closePressed, closeHovered;
        StructTexture nextNormal, nextPressed, nextHovered;
        StructTexture boxUnchecked, boxChecked;
        static Pictures fromResources();
    };

    class CloseButton : public Button {
    public:
        CloseButton(InfoToolTip& owner, Pictures& pictures, UIFont* font);
        void onClick() override;

    private:
        InfoToolTip& owner;
    };
    class NextButton : public Button {
    public:
        NextButton(InfoToolTip& owner, Pictures& pictures, UIFont* font);
        void onClick() override;

    private:
        InfoToolTip& owner;
    };
    class NotShowAgainCheckbox : public Checkbox {
    public:
        NotShowAgainCheckbox(InfoToolTip& owner, Pictures& pictures, UIFont* font);
        void onChecked() override;
        void onUnchecked() override;

    private:
        InfoToolTip& owner;
    };

    // The balloon, hidden, with the tips the language names. It opens by itself in the first
    // update at or after nowMs + delayMs, unless the user asked not to see it.
    InfoToolTip(Pictures& pictures, UIFont* font, TipsState::Store* store, uint32_t nowMs, uint32_t delayMs);
    ~InfoToolTip() override;

    // The program's balloon: its pictures from the resources, the font "Tahoma Black" and the
    // state stored under the program's key; shows itself one second after nowMs.
    static InfoToolTip* create(Registry::Key key, uint32_t nowMs);
    // Deletes the balloon and its parts and clears the pointer.
    static void free(InfoToolTip*& tips);

    // Once per pass of the main loop: the start-up timer.
    using UIDialog::update;
    void update(uint32_t nowMs);
    // The tray's "Show_Next_Tip": the next tip, also when the user ticked the box.
    void showFromTray() { showTip(true); }
    // After a change of language: the same tip in the new language.
    void refreshTexts() { updateTexts(); }

    // Fades out, then hides itself.
    void hide() override { fadeOut(); }

    bool isShown() const { return visible != 0; }
    // True while the cursor lies on an opaque pixel of the shown balloon: the click belongs to
    // the balloon, not to the scene under it.
    bool isUnderCursor() { return isMouseOutside() == 0; }
    bool isUnderCursor(int32_t clientX, int32_t clientY) { return isMouseOutside(clientX, clientY) == 0; }
    // True while the balloon fades, is dragged or lies under the cursor at that client point:
    // frames must go on.
    bool needsFrames(int32_t clientX, int32_t clientY) {
        return fadeState != kFadeNone || isDragging() || isUnderCursor(clientX, clientY);
    }

    // Moves on to the next tip and shows it; false (nothing shown) when the timer asks and the
    // user ticked the box, or when the language names no tips.
    bool showTip(bool force);
    bool nextTip(bool force);

    const TipsState& state() const { return tips; }
    Text& titleText() { return title; }
    Text& bodyText() { return body; }
    CloseButton& closeButton() { return close; }
    NextButton& nextButton() { return next; }
    NotShowAgainCheckbox& notShowAgainBox() { return box; }

private:
    void updateTexts();
    // The box shows the stored choice.
    void syncBox();

    std::unique_ptr<TipsState::Store> ownedStore;
    TipsState tips;
    Text title;
    Text body;
    NotShowAgainCheckbox box;
    CloseButton close;
    NextButton next;
};
