// Panels, texts, buttons, check boxes and dialogs through a recording platform.
#include "FakeWidgetPlatform.h"
#include "widgets/Button.h"
#include "widgets/Checkbox.h"
#include "widgets/UIDialog.h"
#include "widgets/UIFont.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
// Runs panels, texts, buttons, check boxes and dialogs through whole frames and compares what they
// draw and report with worked numbers. Each frame sets the input, updates the widgets and then
// renders them, so input is judged against the rectangle left by an earlier render. That is why
// the tests render once before they touch a control. The fake platform appends its draws to lists,
// which a test clears when it wants a single frame. Widget input, widget list and fonts are
// static, so the fixture resets them around each test.
struct Controls : ::testing::Test {
    // The input outlives a test. Some tests end with the button down, and without the reset the
    // next one would start with a held button.
    void SetUp() override { Widget::input() = Widget::Input(); }
    void TearDown() override {
        Widget::removeAll(false);
        UIFont::deleteAll();
    }
    // Columns step by 16 x 0.5 = 8 pixels and lines by 16, the base of the text numbers below. The
    // caller doesn't delete the font; TearDown does.
    UIFont* makeFont() {
        StructTexture sheet = platform.makeTexture(256, 256);
        UIFont* font = new UIFont(&sheet, 16, 0.5f, 1.0f, 16);
        return font->setName("Test Font");
    }
    // As a member it is destroyed after TearDown, so the fonts go before the platform frees the
    // texture records.
    FakeWidgetPlatform platform;
};

// Appends the hook names in call order to a log owned by the test, which must outlive the button.
struct HookButton : Button {
    HookButton(StructTexture* n, StructTexture* p, StructTexture* h, UIFont* font, std::vector<std::string>* log)
        : Button(n, p, h, "OK", font, 3), log(log) {}
    void onNormal() override { log->push_back("onNormal"); }
    void onPressed() override { log->push_back("onPressed"); }
    void onClick() override { log->push_back("onClick"); }
    void onHover() override { log->push_back("onHover"); }
    std::vector<std::string>* log;
};
}  // namespace

TEST_F(Controls, PanelRectangleFollowsTheBackBufferAndItsParent) {
    StructTexture picture = platform.makeTexture(256, 128);
    Panel panel(&picture, 0, 1.0f, 0.1f);
    panel.anchorX = panel.anchorY = 0.5f;
    panel.x = 800;
    panel.y = 600;
    panel.show();
    EXPECT_EQ(panel.textureWidth, 256.0f);

    struct Case {
        uint32_t width, height;
        int32_t left, top, right, bottom;
    };
    // Positions and sizes count on a 1600 x 1200 screen. There the centred anchor gives left 800 -
    // 128 = 672 and top 600 - 64 = 536; at 800 x 600 all of it halves, to 336 and 268.
    const Case cases[] = {{1600, 1200, 672, 536, 928, 664}, {800, 600, 336, 268, 464, 332}};
    for (const Case& c : cases) {
        platform.width = c.width;
        platform.height = c.height;
        platform.panels.clear();
        platform.frame(0, 0, false);
        ASSERT_EQ(platform.panels.size(), 1u);
        const PanelGeometry::Rect& r = platform.panels[0].rect;
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
        EXPECT_EQ(r.right, c.right);
        EXPECT_EQ(r.bottom, c.bottom);
    }

    // A child in pixels follows the parent's rectangle, alpha and visibility and keeps its own
    // position between renders.
    StructTexture small = platform.makeTexture(16, 16);
    Panel child(&small, 1, 1.0f, 0.1f);
    // The buffer is still 800 x 600 here, so virtual units would halve the offsets 5 and 7; pixels
    // leave them whole.
    child.sizeInVirtualUnits = child.positionInVirtualUnits = 0;
    child.x = 5;
    child.y = 7;
    child.setParent(&panel);
    child.show();
    // Only the parent gets the half alpha, so 0x80 in the child's draw must come from it.
    panel.colour = 0x80FFFFFFu;
    platform.panels.clear();
    platform.frame(0, 0, false);
    ASSERT_EQ(platform.panels.size(), 2u);
    EXPECT_EQ(platform.panels[1].rect.left, 336 + 5);
    EXPECT_EQ(platform.panels[1].rect.top, 268 + 7);
    EXPECT_EQ(platform.panels[1].colour >> 24, 0x80u);
    // Were the parent's corner stored in the child's position, it would be added again in every
    // frame.
    EXPECT_EQ(child.x, 5);
    // The child takes the parent's hidden state in its next render and is then no longer drawn.
    panel.hide();
    platform.frame(0, 0, false);
    EXPECT_EQ(child.visible, 0);
    platform.panels.clear();
    platform.frame(0, 0, false);
    EXPECT_TRUE(platform.panels.empty());
}

TEST_F(Controls, PanelHitsMatchThePictureAtEveryWindowSize) {
    // Left half transparent, right half opaque.
    StructTexture picture = platform.makeTexture(64, 32, [](int32_t u, int32_t) -> uint8_t { return u < 32 ? 0 : 255; });
    Panel panel(&picture, 0, 1.0f, 0.1f);
    panel.x = 200;
    panel.y = 100;
    panel.show();
    // The 64 texels cover 64, about 51 and 32 pixels. At 800 wide a pixel spans two texels, so two
    // pixels left of the middle is texel 28 and two right is 36.
    for (uint32_t width : {1600u, 1280u, 800u}) {
        platform.width = width;
        platform.height = width * 3 / 4;
        platform.frame(0, 0, false);
        const PanelGeometry::Rect& r = panel.screenRect();
        const int32_t middle = (r.left + r.right) / 2;
        SCOPED_TRACE(width);
        EXPECT_EQ(panel.hitTest(r.left + 1, r.top + 1), 0);
        EXPECT_EQ(panel.hitTest(middle - 2, r.top + 1), 0);
        EXPECT_EQ(panel.hitTest(middle + 2, r.top + 1), 1);
        EXPECT_EQ(panel.hitTest(r.right, r.bottom), 1);  // inclusive edge, last texel
        EXPECT_EQ(panel.hitTest(r.right + 1, r.bottom), 0);
        // Set without running a frame. The last frame had the mouse at 0, 0, so the answer has to
        // come from the platform's present input.
        platform.now.clientX = r.right;
        platform.now.clientY = r.top;
        EXPECT_EQ(panel.isMouseOutside(), 0);
    }
    panel.hide();
    // The mouse is still on the panel's corner; being hidden is enough to count as outside.
    EXPECT_EQ(panel.isMouseOutside(), 1);

    // Without a texture: size 0 x 0 and no hit.
    Panel none(nullptr, 0, 1.0f, 0.1f);
    none.show();
    platform.frame(0, 0, false);
    EXPECT_EQ(none.textureWidth, 0.0f);
    // The point is the corner of an empty rectangle, so the inclusive edges alone would not rule
    // it out.
    EXPECT_EQ(none.hitTest(none.screenRect().left, none.screenRect().top), 0);
}

TEST_F(Controls, TextDrawsItsLayoutAndAnEmptyTextFinishesItsFade) {
    UIFont* font = makeFont();
    EXPECT_EQ(UIFont::find("Test Font"), font);
    // Names are matched with their case.
    EXPECT_EQ(UIFont::find("test font"), nullptr);
    EXPECT_EQ(font->cellWidth, 16u);

    Text text(font, 0, 7, 0, 1.0f, 0.5f);
    text.setText("one two three");
    text.virtualUnits = 0;
    text.x = 100;
    text.y = 50;
    text.fadeIn();
    platform.frame(0, 0, false);
    ASSERT_EQ(platform.texts.size(), 1u);
    // All 13 characters, spaces included, give a quad of four vertices, in a single batch.
    EXPECT_EQ(platform.texts[0].batches, std::vector<uint32_t>{13 * 4});
    // 255 x 0.5 = 127.5, cut to 127.
    EXPECT_EQ(platform.texts[0].colour >> 24, 127u);
    // Layout rectangle: widest column 6 x 16 x 0.5 + a cell; two lines.
    EXPECT_EQ(text.left, 100.0f);
    EXPECT_EQ(text.right, 100.0f + 48.0f + 16.0f);
    EXPECT_EQ(text.bottom, 50.0f + 16.0f + 16.0f);
    EXPECT_EQ(text.getVirtualWidth(), 64.0f);
    // "three" starts the second line at the left edge.
    EXPECT_EQ(platform.glyphs[8 * 4 + 1].x, 99.5f);
    EXPECT_EQ(platform.glyphs[8 * 4 + 1].y, 65.5f);

    Text empty(font, 0, -1, 0, 1.0f, 0.5f);
    empty.fadeIn();
    // No glyph is drawn, yet the fade must still advance, or the text would stay in its fading
    // state for good.
    for (int frame = 0; frame < 3; ++frame) platform.frame(0, 0, false);
    EXPECT_EQ(empty.getFadeState(), Widget::kFadeNone);
    empty.fadeOut();
    for (int frame = 0; frame < 3; ++frame) platform.frame(0, 0, false);
    EXPECT_EQ(empty.getFadeState(), Widget::kFadeNone);
    EXPECT_EQ(empty.visible, 0);

    // Without the shared buffer nothing is drawn, and nothing fails.
    platform.glyphBuffer = false;
    platform.texts.clear();
    platform.frame(0, 0, false);
    EXPECT_TRUE(platform.texts.empty());

    // Owners that fill the whole buffer still get a terminated text.
    Text full(font, 0, 10, 0, 1.0f, 0.5f);
    std::fill(std::begin(full.text), std::end(full.text), 'x');
    full.show();
    platform.frame(0, 0, false);
    // The last of the 260 bytes becomes the terminator. Forced breaks come every 11 characters,
    // about 23 in all, so the list of 64 doesn't cut the layout short.
    EXPECT_EQ(full.layout.laidOutLength, 259);
}

TEST_F(Controls, ButtonHooksAlongTheClickSequences) {
    UIFont* font = makeFont();
    StructTexture normal = platform.makeTexture(100, 40), pressed = platform.makeTexture(100, 40),
                  hover = platform.makeTexture(100, 40);
    std::vector<std::string> log;
    HookButton button(&normal, &pressed, &hover, font, &log);
    button.x = 400;
    button.y = 300;
    button.show();
    platform.frame(0, 0, false);  // draws once, so the rectangle is known
    const PanelGeometry::Rect r = button.screenRect();
    EXPECT_EQ(r.left, 400);
    EXPECT_EQ(r.right, 500);
    const int32_t inX = 450, inY = 320, outX = 10, outY = 10;

    struct Case {
        const char* name;
        std::vector<FakeWidgetPlatform::Input> frames;
        std::vector<std::string> hooks;
    };
    auto at = [](int32_t x, int32_t y, bool down) {
        FakeWidgetPlatform::Input input;
        input.clientX = x;
        input.clientY = y;
        input.leftDown = down;
        input.overDevice = true;
        return input;
    };
    // A click needs both press and release over the button, and onHover comes before onClick.
    // Sliding off while held calls onNormal but keeps the press, so coming back calls onPressed
    // again. A press begun outside never turns into onPressed.
    const Case cases[] = {
        {"press and release over it",
         {at(inX, inY, false), at(inX, inY, true), at(inX, inY, false)},
         {"onHover", "onPressed", "onHover", "onClick"}},
        {"slide off, back on, release",
         {at(inX, inY, false), at(inX, inY, true), at(outX, outY, true), at(inX, inY, true), at(inX, inY, false)},
         {"onHover", "onPressed", "onNormal", "onPressed", "onHover", "onClick"}},
        {"slide off, release outside",
         {at(inX, inY, false), at(inX, inY, true), at(outX, outY, true), at(outX, outY, false)},
         {"onHover", "onPressed", "onNormal", "onNormal"}},
        {"pressed outside, moved on",
         {at(outX, outY, true), at(inX, inY, true), at(inX, inY, false)},
         {"onHover"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        for (const FakeWidgetPlatform::Input& input : c.frames) platform.frame(input.clientX, input.clientY, input.leftDown);
        EXPECT_EQ(log, c.hooks);
        // Returns the button to normal for the next case; hooks called here are dropped by the
        // next clear.
        platform.frame(outX, outY, false);
    }
    // The pressed picture is shown while pressed, the label centred on the button.
    platform.frame(inX, inY, false);
    platform.frame(inX, inY, true);
    EXPECT_EQ(button.texture.getStored(), pressed.getStored());
    EXPECT_EQ(button.getState(), ButtonPress::kPressed);
    // "OK" is one step of 8 plus a cell of 16, so 24 wide, and starts at 438.
    EXPECT_EQ(button.label.x, 400 + (100 - 16 - 8) / 2);
    // On a smaller back buffer the label stays centred on the drawn button.
    platform.width = 800;
    platform.height = 600;
    platform.frame(outX, outY, false);
    platform.frame(outX, outY, false);
    EXPECT_EQ(button.screenRect().right - button.screenRect().left, 50);
    // The button shrinks to 50 pixels but the glyphs stay 24 wide, leaving 13 on the left. The
    // label's x is in virtual units, so 13 pixels count as 26 and x is 426, while left is in
    // pixels, 213.
    EXPECT_EQ(button.label.x, 400 + 2 * ((50 - 24) / 2));
    EXPECT_EQ(button.label.left, 200.0f + (50 - 24) / 2);
    button.hide();
    // No frame runs in between: hiding the button hides its label at once.
    EXPECT_EQ(button.label.visible, 0);
}

TEST_F(Controls, CheckboxTogglesOncePerPress) {
    UIFont* font = makeFont();
    StructTexture off = platform.makeTexture(20, 20), on = platform.makeTexture(20, 20);
    // The counter goes up on a check and down on an uncheck, so it returns to 0 after a pair.
    struct Box : Checkbox {
        Box(StructTexture* a, StructTexture* b, UIFont* f, int* changes) : Checkbox(a, b, "Tick", f, 12, -2, 2), changes(changes) {}
        void onChecked() override { ++*changes; }
        void onUnchecked() override { --*changes; }
        int* changes;
    };
    int changes = 0;
    Box box(&off, &on, font, &changes);
    box.x = 100;
    box.y = 100;
    box.show();
    platform.frame(0, 0, false);
    for (int held = 0; held < 5; ++held) platform.frame(110, 110, true);
    // The button has not been released yet, so the box changes on the press.
    EXPECT_EQ(box.isChecked(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(box.texture.getStored(), on.getStored());
    // The label sits at the box's position plus the offsets 12 and -2.
    EXPECT_EQ(box.label.x, 112);
    EXPECT_EQ(box.label.y, 98);
    // The release is needed for the following frame to count as a new press.
    platform.frame(110, 110, false);
    platform.frame(110, 110, true);
    EXPECT_EQ(box.isChecked(), 0);
    EXPECT_EQ(changes, 0);
    platform.frame(0, 0, false);
    platform.frame(0, 0, true);  // a press elsewhere
    EXPECT_EQ(box.isChecked(), 0);
}

TEST_F(Controls, DialogDragsByItsHandle) {
    StructTexture picture = platform.makeTexture(200, 100);
    // The handle is the top strip of the picture, from 0, 0 to 199, 19 within the dialog.
    UIDialog dialog(&picture, 0, 0, 0, 199, 19, 1.0f, 0.1f);
    dialog.x = 300;
    dialog.y = 200;
    dialog.show();
    platform.frame(0, 0, false);
    platform.frame(310, 205, true);  // grab in the handle
    EXPECT_EQ(dialog.isDragging(), 1);
    platform.frame(410, 255, true);
    platform.frame(410, 255, true);  // the rectangle follows one frame later
    // The grab point keeps its offset of 10, 5 in the dialog: 410 - 10 = 400 and 255 - 5 = 250.
    EXPECT_EQ(dialog.x, 400);
    EXPECT_EQ(dialog.y, 250);
    platform.frame(410, 255, false);
    EXPECT_EQ(dialog.isDragging(), 0);
    // The dialog now starts at 400, 250, so this press is 70 down, past the handle's 19.
    platform.frame(450, 320, true);  // inside the dialog, below the handle
    platform.frame(500, 400, true);
    EXPECT_EQ(dialog.x, 400);
    EXPECT_EQ(dialog.isDragging(), 0);
}

TEST_F(Controls, EmptyingTheListDeletesOwnersButNotTheirLabels) {
    UIFont* font = makeFont();
    StructTexture picture = platform.makeTexture(10, 10);
    // The pointers are not kept, because constructing a widget enters it in the list, and the list
    // is what deletes it. The label is a member but enters itself too.
    new Button(&picture, &picture, &picture, "a", font, 0);
    new Checkbox(&picture, &picture, "b", font, 0, 0, 0);
    EXPECT_EQ(Widget::list().getCount(), 4);  // two controls, two labels
    Widget::removeAll(true);                  // ASan reports a delete of a member label
    EXPECT_EQ(Widget::list().getCount(), 0);
}
