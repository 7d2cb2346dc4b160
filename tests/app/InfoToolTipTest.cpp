// The tips balloon through the recording widget platform: the widgets built for a tip, the
// start-up timer, Next, the "Don't show this again" box, closing with the fade, the tray's
// next tip, a change of language and the pointer veto.
#include "app/InfoToolTip.h"

#include "../widgets/FakeWidgetPlatform.h"
#include "base/Language.h"
#include "widgets/UIFont.h"

#include "TipsRecordStore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using RecordStore = TipsRecordStore;

struct InfoToolTipTest : ::testing::Test {
    void SetUp() override {
        // The input state is shared by all widgets, so it is reset lest a button or cursor
        // position carry over from an earlier test.
        Widget::input() = Widget::Input();
        Language& language = Language::get();
        language.clear();
        const int english = language.addLanguage("English");
        german = language.addLanguage("Deutsch");
        // Each row holds the key, the English and the German text. The count is a text too, and
        // the two %i take the tip's number and that count: "Tip 1/3".
        const char* const texts[][3] = {
            {"InfoToolTipCount", "3", "3"},
            {"InfoToolTip_01_H", "Tip %i/%i - Rotate icon", "Tipp %i/%i - Symbol drehen"},
            {"InfoToolTip_01", "Grab an icon near its edge.", "Fassen Sie ein Symbol am Rand."},
            {"InfoToolTip_02_H", "Tip %i/%i - Throw icons", "Tipp %i/%i - Symbole werfen"},
            {"InfoToolTip_02", "Drag an icon quickly.", "Ziehen Sie ein Symbol schnell."},
            {"InfoToolTip_03_H", "Tip %i/%i - Lift icons", "Tipp %i/%i - Symbole anheben"},
            {"InfoToolTip_03", "Hold the right button too.", "Halten Sie auch die rechte Taste."},
            {"Next", "Next", "Weiter"},
            {"Not_Show_Again", "Don't show this again", "Nicht mehr anzeigen"},
        };
        for (const auto& t : texts) {
            language.addRelation(t[0], english, t[1]);
            language.addRelation(t[0], german, t[2]);
        }
        language.setCurrent(english);

        StructTexture sheet = platform.makeTexture(256, 256);
        font = (new UIFont(&sheet, 16, 0.38f, 0.9f, 16))->setName("Tahoma Black");
        // The opaque part begins at column 6 and row 2, which leaves the balloon's corner
        // transparent; the pointer test relies on that.
        pictures.balloon = platform.makeTexture(256, 256, opaqueIn(6, 2, 249, 171));
        pictures.closeNormal = platform.makeTexture(16, 16, opaqueIn(0, 0, 13, 13));
        pictures.closePressed = platform.makeTexture(16, 16, opaqueIn(0, 0, 13, 13));
        pictures.closeHovered = platform.makeTexture(16, 16, opaqueIn(0, 0, 13, 13));
        pictures.nextNormal = platform.makeTexture(64, 16, opaqueIn(0, 0, 63, 12));
        pictures.nextPressed = platform.makeTexture(64, 16, opaqueIn(0, 0, 63, 12));
        pictures.nextHovered = platform.makeTexture(64, 16, opaqueIn(0, 0, 63, 12));
        pictures.boxUnchecked = platform.makeTexture(16, 16, opaqueIn(0, 0, 10, 10));
        pictures.boxChecked = platform.makeTexture(16, 16, opaqueIn(0, 0, 10, 10));
    }
    void TearDown() override {
        // The balloon was handed the font, so it goes before UIFont::deleteAll.
        delete balloon;
        Widget::removeAll(false);
        UIFont::deleteAll();
        Language::get().clear();
    }

    // Opaque inside the rectangle, transparent around it, like the colour-keyed pictures.
    static std::function<uint8_t(int32_t, int32_t)> opaqueIn(int32_t l, int32_t t, int32_t r, int32_t b) {
        // Both ends are included: 0 to 13 makes 14 opaque columns. The bounds are captured by
        // value because the function is called after opaqueIn has returned.
        return [=](int32_t u, int32_t v) -> uint8_t { return u >= l && u <= r && v >= t && v <= b ? 255 : 0; };
    }

    InfoToolTip& make() {
        // The opening falls due at 5000 + 1000 = 6000. The store is passed by address, so a second
        // balloon finds what the first one wrote. An earlier balloon has to be deleted before this
        // overwrites its pointer.
        balloon = new InfoToolTip(pictures, font, &store, 5000, 1000);
        return *balloon;
    }
    // The balloon's timer at 1 s after the start, then enough frames for the fade.
    InfoToolTip& opened() {
        InfoToolTip& tips = make();
        tips.update(6000);
        // The fade takes six frames, as the first test counts, so eight leave two to spare.
        for (int i = 0; i < 8; ++i) idle();
        return tips;
    }
    void idle() { platform.frame(cursorX, cursorY, false); }
    // A press and release on the client pixel, after a frame that brings the cursor there.
    void click(int32_t x, int32_t y) {
        // Kept in the members so that later idle() frames leave the cursor where the click was.
        cursorX = x;
        cursorY = y;
        idle();
        platform.frame(x, y, true);
        platform.frame(x, y, false);
    }
    void clickOn(Panel& part) {
        // The rectangle comes from an earlier frame, so the balloon must be open and drawn before
        // a part is clicked. The middle is used because the pictures are transparent towards some
        // of their edges.
        const PanelGeometry::Rect& r = part.screenRect();
        click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Copied into a std::string so that EXPECT_EQ compares the characters, not addresses.
    std::string title() const { return balloon->titleText().text; }

    FakeWidgetPlatform platform;
    InfoToolTip::Pictures pictures;
    UIFont* font = nullptr;
    // Belongs to the fixture and not to the balloon, so it can stand for what remains between two
    // runs.
    RecordStore store;
    InfoToolTip* balloon = nullptr;
    int german = 0;
    int32_t cursorX = 0, cursorY = 0;
};

TEST_F(InfoToolTipTest, OpensOneSecondAfterTheStartWithTheFirstTipsWidgets) {
    InfoToolTip& tips = make();
    // One millisecond before the timer is due.
    tips.update(5999);
    idle();
    EXPECT_FALSE(tips.isShown());
    // Nothing is stored until a tip has been shown.
    EXPECT_FALSE(store.has);

    tips.update(6000);
    EXPECT_TRUE(tips.isShown());
    EXPECT_EQ(tips.getFadeState(), Widget::kFadeIn);
    EXPECT_EQ(title(), "Tip 1/3 - Rotate icon");
    EXPECT_STREQ(tips.bodyText().text, "Grab an icon near its edge.");
    EXPECT_STREQ(tips.nextButton().label.text, "Next");
    EXPECT_STREQ(tips.notShowAgainBox().label.text, "Don't show this again");
    EXPECT_FALSE(tips.notShowAgainBox().isChecked());
    // The tip is stored as soon as it opens, without waiting for Next or for closing.
    EXPECT_EQ(store.stored.number, 1);
    EXPECT_EQ(store.stored.showAtStart, 1);

    // Six frames of the fade (0.14 a frame up to 0.75), then it rests.
    for (int frame = 1; frame <= 6; ++frame) {
        EXPECT_EQ(tips.getFadeState(), Widget::kFadeIn) << frame;
        idle();
    }
    // Five steps reach 0.70; a sixth would give 0.84 and is held at 0.75.
    EXPECT_EQ(tips.getFadeState(), Widget::kFadeNone);
    EXPECT_FLOAT_EQ(tips.alpha, 0.75f);

    // The balloon near the top right corner, cropped to 249 x 174 pixels, every part drawn on
    // it at its pixel offset and with its alpha.
    platform.panels.clear();
    // With both lists emptied, the single frame that follows can be counted exactly.
    platform.texts.clear();
    idle();
    const PanelGeometry::Rect& r = tips.screenRect();
    EXPECT_NEAR(r.right, 1580, 1);
    EXPECT_EQ(r.top, 15);
    EXPECT_NEAR(r.right - r.left, 249, 1);
    EXPECT_NEAR(r.bottom - r.top, 174, 1);
    struct Part {
        Panel* panel;
        int32_t x, y;
        int layer;
    };
    // Offsets are from the balloon's top left corner. The parts share layer 11, one above the
    // balloon's 10.
    const Part parts[] = {{&tips, r.left, r.top, 10},
                          {&tips.closeButton(), r.left + 225, r.top + 10, 11},
                          {&tips.nextButton(), r.left + 169, r.top + 153, 11},
                          {&tips.notShowAgainBox(), r.left + 14, r.top + 154, 11}};
    for (const Part& part : parts) {
        bool drawn = false;
        for (const auto& draw : platform.panels) {
            // Draws are matched by panel address, so their order is not checked; the flag catches
            // a part that was never drawn.
            if (draw.panel != part.panel) continue;
            drawn = true;
            EXPECT_EQ(draw.rect.left, part.x);
            EXPECT_EQ(draw.rect.top, part.y);
            // The top byte is the alpha: 0.75 * 255 = 191.25, cut to 191.
            EXPECT_EQ(draw.colour >> 24, 191u);
        }
        EXPECT_TRUE(drawn) << part.layer;
        EXPECT_EQ(part.panel->layer, part.layer);
    }
    // The loop above would accept a part drawn twice or an extra panel; the count does not.
    EXPECT_EQ(platform.panels.size(), 4u) << "the balloon, two buttons and the box";
    // Title, body and the two captions, in the balloon's fade.
    ASSERT_EQ(platform.texts.size(), 4u);
    for (const auto& text : platform.texts) EXPECT_EQ(text.colour >> 24, 191u);
    EXPECT_EQ(tips.titleText().left, r.left + 9);
    EXPECT_EQ(tips.bodyText().top, r.top + 30);
    EXPECT_GE(tips.bodyText().layout.lastLine, 0);

    // The timer fires once per run.
    tips.hide();
    for (int i = 0; i < 8; ++i) idle();
    // Long past the due time, so a timer that merely compared the clock would open the balloon
    // again.
    tips.update(60000);
    EXPECT_FALSE(tips.isShown());
}

TEST_F(InfoToolTipTest, NextAdvancesAndWrapsAroundStoringEachTip) {
    // Tip 2 was the last one shown and showing at start is on, so this run opens with tip 3 and
    // Next has to wrap to 1.
    store.set(2, 1);
    InfoToolTip& tips = opened();
    EXPECT_EQ(title(), "Tip 3/3 - Lift icons");
    clickOn(tips.nextButton());
    EXPECT_EQ(title(), "Tip 1/3 - Rotate icon");
    EXPECT_EQ(store.stored.number, 1);
    clickOn(tips.nextButton());
    EXPECT_EQ(title(), "Tip 2/3 - Throw icons");
    EXPECT_STREQ(tips.bodyText().text, "Drag an icon quickly.");
    EXPECT_EQ(store.stored.number, 2);
    EXPECT_EQ(store.stored.showAtStart, 1);
    // A press that slides off the button and is released elsewhere is no click.
    const PanelGeometry::Rect& n = tips.nextButton().screenRect();
    cursorX = n.left + 5;
    cursorY = n.top + 5;
    // A frame without the button first, so that the press begins on the button.
    idle();
    platform.frame(cursorX, cursorY, true);
    // Still held, the cursor moves onto the balloon's body, and the release follows there.
    platform.frame(tips.screenRect().left + 100, tips.screenRect().top + 100, true);
    platform.frame(tips.screenRect().left + 100, tips.screenRect().top + 100, false);
    EXPECT_EQ(title(), "Tip 2/3 - Throw icons");
}

TEST_F(InfoToolTipTest, TheBoxStoresEachToggleAndShowsTheStoredChoice) {
    InfoToolTip& tips = opened();
    InfoToolTip::NotShowAgainCheckbox& box = tips.notShowAgainBox();
    clickOn(box);
    EXPECT_TRUE(box.isChecked());
    // The picture is checked as well as the flag, because the flag alone would not show that the
    // tick is visible.
    EXPECT_EQ(box.texture.getStored(), pictures.boxChecked.getStored());
    EXPECT_EQ(store.stored.number, 1);
    // The stored value is the opposite of the tick: a ticked box stores 0.
    EXPECT_EQ(store.stored.showAtStart, 0);
    clickOn(box);
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(store.stored.showAtStart, 1);
    // The third click leaves the box ticked, so the next balloon starts from a stored 0.
    clickOn(box);
    delete balloon;
    // Cleared at once so that TearDown can never delete the same balloon twice.
    balloon = nullptr;

    // The next run: no balloon at start-up; the tray shows the following tip, the box ticked,
    // and the choice stays stored.
    InfoToolTip& again = make();
    // Past the due time of 6000, so only the stored choice keeps it closed.
    again.update(7000);
    EXPECT_FALSE(again.isShown());
    again.showFromTray();
    EXPECT_TRUE(again.isShown());
    EXPECT_EQ(title(), "Tip 2/3 - Throw icons");
    EXPECT_TRUE(again.notShowAgainBox().isChecked());
    EXPECT_EQ(again.notShowAgainBox().texture.getStored(), pictures.boxChecked.getStored());
    EXPECT_EQ(store.stored.number, 2);
    // Showing a tip writes the record again, and the new number must not bring the old choice back
    // to 1.
    EXPECT_EQ(store.stored.showAtStart, 0);
}

TEST_F(InfoToolTipTest, CloseFadesOutAndTheTrayShowsTheTipAfterTheClosedOne) {
    InfoToolTip& tips = opened();
    clickOn(tips.closeButton());
    EXPECT_EQ(tips.getFadeState(), Widget::kFadeOut);
    EXPECT_TRUE(tips.isShown()) << "it fades before it hides";
    int frames = 0;
    // The limit of 20 ends the loop if the fade never finishes.
    while (tips.isShown() && frames < 20) {
        // The fade only moves on with frames, so the balloon has to keep asking for them until it
        // is hidden.
        EXPECT_TRUE(tips.needsFrames(platform.now.clientX, platform.now.clientY));
        idle();
        ++frames;
    }
    // With the same step of 0.14, five frames bring 0.75 down to 0.05 and the sixth reaches 0.
    EXPECT_EQ(frames, 6);
    EXPECT_FALSE(tips.isShown());
    EXPECT_FALSE(tips.needsFrames(platform.now.clientX, platform.now.clientY));
    platform.panels.clear();
    platform.texts.clear();
    idle();
    EXPECT_TRUE(platform.panels.empty());
    EXPECT_TRUE(platform.texts.empty());

    tips.showFromTray();
    EXPECT_TRUE(tips.isShown());
    EXPECT_EQ(title(), "Tip 2/3 - Throw icons");
    EXPECT_EQ(store.stored.number, 2);
}

TEST_F(InfoToolTipTest, AChangeOfLanguageRelabelsTheSameTip) {
    InfoToolTip& tips = opened();
    // Moves on to tip 2 first; on tip 1 a refresh that started over from the beginning would go
    // unnoticed.
    clickOn(tips.nextButton());
    Language::get().setCurrent(german);
    tips.refreshTexts();
    EXPECT_EQ(title(), "Tipp 2/3 - Symbole werfen");
    EXPECT_STREQ(tips.bodyText().text, "Ziehen Sie ein Symbol schnell.");
    EXPECT_STREQ(tips.nextButton().label.text, "Weiter");
    EXPECT_STREQ(tips.notShowAgainBox().label.text, "Nicht mehr anzeigen");
    // Relabelling neither advances the tip nor stores another number.
    EXPECT_EQ(store.stored.number, 2);
}

TEST_F(InfoToolTipTest, ALanguageWithoutTipsKeepsTheBalloonClosed) {
    Language& language = Language::get();
    language.clear();
    // The language exists but has no relations, so there is no tip count to be found.
    language.setCurrent(language.addLanguage("English"));
    InfoToolTip& tips = make();
    tips.update(6000);
    tips.showFromTray();
    EXPECT_FALSE(tips.isShown());
    // Neither the timer nor the tray may store a number when there was no tip to show.
    EXPECT_FALSE(store.has);
}

TEST_F(InfoToolTipTest, TheBalloonHoldsThePointerOnlyOverItsOpaquePixelsAndMovesByItsHandle) {
    InfoToolTip& tips = make();
    idle();
    // This point lies inside the balloon once it is open: the right edge is near 1580 and the
    // width about 249, so it spans roughly 1331 to 1580.
    platform.now.clientX = 1500;
    platform.now.clientY = 100;
    EXPECT_FALSE(tips.isUnderCursor()) << "a hidden balloon holds nothing";

    tips.update(6000);
    for (int i = 0; i < 8; ++i) idle();
    // A copy, not a reference: the balloon is dragged further down and its old position is needed
    // for comparison.
    const PanelGeometry::Rect r = tips.screenRect();
    const struct {
        int32_t x, y;
        bool under;
    } cases[] = {
        {r.left + 100, r.top + 100, true},
        {r.left + 1, r.top + 1, false},        // the transparent corner
        {r.left + 100, r.bottom + 5, false},   // below the balloon
        {r.left - 10, r.top + 50, false},
    };
    for (const auto& c : cases) {
        // The position is set without running a frame, so the answer has to come from the current
        // reading and not from the last frame's.
        platform.now.clientX = c.x;
        platform.now.clientY = c.y;
        EXPECT_EQ(tips.isUnderCursor(), c.under) << c.x << "," << c.y;
        // The overload takes the point from its caller; both forms must agree for the same pixel.
        EXPECT_EQ(tips.isUnderCursor(c.x, c.y), c.under) << "the main loop's reading " << c.x << "," << c.y;
    }

    // Dragged by the title band: it follows the cursor and stays where it was let go.
    cursorX = r.left + 50;
    cursorY = r.top + 15;
    idle();
    platform.frame(cursorX, cursorY, true);
    // Moved 300 left and 200 down while held, and the balloon must shift by exactly that, keeping
    // the grabbed pixel under the cursor.
    platform.frame(cursorX - 300, cursorY + 200, true);
    // A drag needs frames to follow the cursor, even though no fade is running.
    EXPECT_TRUE(tips.needsFrames(platform.now.clientX, platform.now.clientY));
    platform.frame(cursorX - 300, cursorY + 200, false);
    idle();
    EXPECT_EQ(tips.screenRect().left, r.left - 300);
    EXPECT_EQ(tips.screenRect().top, r.top + 200);
    // The parts travel with the balloon: the close button keeps its offset of 225.
    EXPECT_EQ(tips.closeButton().screenRect().left, r.left - 300 + 225);
}

}  // namespace
