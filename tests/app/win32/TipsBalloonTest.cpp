// The tips balloon on a real Direct3D 9 device (Wine on a virtual display), with the program's
// fonts, tip pictures and language texts from Veldana.exe: on a first start it stays away for
// the first second of frames, then fades in at the top right with tip 1, which the registry then
// holds. The frame is read back, checked at known spots and saved as a PNG in the build folder.
#include "ResourceIds.h"
#include "app/InfoToolTip.h"
#include "base/Language.h"
#include "base/Registry.h"
#include "base/Resource.h"
#include "render/CD3D.h"
#include "support/win32/PixelTest.h"
#include "widgets/UIFont.h"
#include "widgets/WidgetEngineSteps.h"
#include "widgets/Widget.h"

#include <gtest/gtest.h>

#include <d3d9.h>
#include <d3dx9.h>
#include <windows.h>

#include <cstring>
#include <string>

namespace {

constexpr D3DCOLOR kBackground = 0xFF304860u;
// The main loop's pace: one pass every 40 ms.
constexpr uint32_t kFrameMs = 40;

// The balloon's paper (255, 251, 226) at its rest alpha 191 / 255 over the background.
uint32_t overBackground(uint32_t r, uint32_t g, uint32_t b) {
    const float a = 191.0f / 255.0f;
    auto mix = [a](uint32_t top, uint32_t under) { return uint32_t(float(top) * a + float(under) * (1 - a) + 0.5f); };
    return 0xFF000000u | mix(r, (kBackground >> 16) & 0xFF) << 16 | mix(g, (kBackground >> 8) & 0xFF) << 8 |
           mix(b, kBackground & 0xFF);
}

class TipsBalloon : public PixelTest::EngineDeviceTest {
protected:
    TipsBalloon() : EngineDeviceTest(800, 600) {}

    void SetUp() override {
        module = LoadLibraryExA(VELDANA_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr) << "cannot load " << VELDANA_EXE;
        Resource::setModule(module);
        CD3D::ModuleSteps& steps = CD3D::get().moduleSteps;
        WidgetEngineSteps::install(steps);
        EngineDeviceTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(UIFont::fromResource(IDR_GLYPHS_REGULAR, 0.4f, 0.75f, 1, "Tahoma"), nullptr);
        ASSERT_NE(UIFont::fromResource(IDR_GLYPHS_BOLD, 0.38f, 0.9f, 6, "Tahoma Black"), nullptr);
        Language& language = Language::get();
        language.clear();
        language.setCurrent(language.addLanguage("English"));
        language.loadFromResource(IDR_LANGUAGE_ENGLISH, language.getCurrent());
        key = Registry::openKey("Veldana Tips Test", true);
        ASSERT_NE(key, nullptr);
    }
    void TearDown() override {
        InfoToolTip::free(tips);
        if (key) Registry::closeKey(key);
        EngineDeviceTest::TearDown();
        Language::get().clear();
        Resource::setModule(nullptr);
        if (module) FreeLibrary(module);
    }

    // One pass of the main loop at the next 40 ms.
    void frame() {
        now += kFrameMs;
        tips->update(now);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
        Widget::updateAll();
        Widget::renderAll();
    }

    HMODULE module = nullptr;
    Registry::Key key = nullptr;
    InfoToolTip* tips = nullptr;
    uint32_t now = 0;
};

TEST_F(TipsBalloon, AFirstStartFadesTheFirstTipInAtTheTopRightAfterOneSecond) {
    tips = InfoToolTip::create(key, now);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->state().getCount(), 8);

    // 24 passes (960 ms): nothing but the background.
    for (int i = 0; i < 24; ++i) frame();
    EXPECT_FALSE(tips->isShown());
    PixelTest::Image image = PixelTest::readBackBuffer();
    ASSERT_EQ(image.width, 800);
    for (int x = 500; x < 800; x += 7)
        for (int y = 0; y < 200; y += 7) ASSERT_EQ(image.at(x, y), kBackground) << x << "," << y;

    // The 25th pass (1000 ms) opens it; six more finish the fade.
    frame();
    EXPECT_TRUE(tips->isShown());
    for (int i = 0; i < 6; ++i) frame();
    EXPECT_EQ(tips->getFadeState(), Widget::kFadeNone);
    EXPECT_STREQ(tips->titleText().text, "Tip 1/8 - Rotate icon");

    unsigned char stored[8] = {};
    ASSERT_EQ(Registry::readValue("InfoToolTip", stored, 8, key), 8);
    const int32_t expected[2] = {1, 1};
    EXPECT_EQ(std::memcmp(stored, expected, 8), 0);

    image = PixelTest::readBackBuffer();
    ASSERT_EQ(image.width, 800);
    const PanelGeometry::Rect r = tips->screenRect();
    // Its right edge 20 units (10 pixels) from the screen's right, 15 units (7 pixels) down.
    EXPECT_NEAR(r.right, 790, 1);
    EXPECT_EQ(r.top, 7);
    // Paper below the body text, the title band, and the background past the rounded corner.
    EXPECT_TRUE(PixelTest::closeTo(image.at(r.left + 120, r.top + 135), overBackground(255, 251, 226), 3,
                                   PixelTest::kColourChannels));
    EXPECT_TRUE(PixelTest::closeTo(image.at(r.left + 200, r.top + 12), overBackground(236, 226, 178), 3,
                                   PixelTest::kColourChannels));
    EXPECT_EQ(image.at(r.left, r.top), kBackground);
    EXPECT_EQ(image.at(r.right + 2, r.top + 50), kBackground);

    // Dark glyphs in the title and body areas, and the parts on the balloon.
    auto inked = [&](int left, int top, int right, int bottom) {
        int count = 0;
        for (int y = r.top + top; y < r.top + bottom; ++y)
            for (int x = r.left + left; x < r.left + right; ++x) count += (image.at(x, y) & 0xFF) < 0x50 ? 1 : 0;
        return count;
    };
    EXPECT_GT(inked(9, 10, 150, 28), 60) << "title";
    EXPECT_GT(inked(12, 30, 240, 90), 300) << "body";
    EXPECT_GT(inked(170, 153, 232, 166), 20) << "Next";
    EXPECT_GT(inked(26, 152, 165, 168), 60) << "Don't show this again";
    EXPECT_FALSE(PixelTest::closeTo(image.at(r.left + 232, r.top + 17), overBackground(255, 251, 226), 8,
                                    PixelTest::kColourChannels))
        << "close button";

    // The picture: the whole frame, and the balloon with a margin for review.
    IDirect3DSurface9* back = nullptr;
    ASSERT_TRUE(SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)));
    const RECT around = {r.left - 30, 0, 800, r.bottom + 30};
    EXPECT_TRUE(SUCCEEDED(D3DXSaveSurfaceToFileA(TIPS_PICTURES "/tips-frame.png", D3DXIFF_PNG, back, nullptr, nullptr)));
    EXPECT_TRUE(SUCCEEDED(D3DXSaveSurfaceToFileA(TIPS_PICTURES "/tips-balloon.png", D3DXIFF_PNG, back, nullptr, &around)));
    back->Release();
}

}  // namespace
