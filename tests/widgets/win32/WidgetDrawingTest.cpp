// The widgets on a real Direct3D 9 device (Wine on a virtual display): one frame with a panel
// and "ABC" in both program fonts, read back and compared with a software blend of the glyph
// cells; and a sample frame of buttons, a check box and texts saved as a picture.
#include "base/Resource.h"
#include "ResourceIds.h"
#include "render/CD3D.h"
#include "support/win32/PixelTest.h"
#include "widgets/Button.h"
#include "widgets/Checkbox.h"
#include "widgets/Text.h"
#include "widgets/UIFont.h"
#include "widgets/WidgetEngineSteps.h"
#include "widgets/Widget.h"

#include <gtest/gtest.h>

#include <d3d9.h>
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// The back buffer as 0xAARRGGBB texels, row by row; at() gives the colour without alpha.
struct Frame {
    int width = 0, height = 0;
    std::vector<uint32_t> texels;
    // No range check is made here, so callers first assert the frame's width. On an 800-pixel row,
    // at(1, 1) reads texel 801.
    uint32_t at(int x, int y) const { return texels[size_t(y) * width + x] & 0xFFFFFFu; }
};

// The sizes are copied before the pixel vector is moved out of the image, so no second copy of the
// picture is made.
Frame readBack() {
    PixelTest::Image image = PixelTest::readBackBuffer();
    Frame frame;
    frame.width = image.width;
    frame.height = image.height;
    frame.texels = std::move(image.pixels);
    return frame;
}

// Only the colour target is cleared, so the depth and stencil arguments have no effect. The update
// pass runs before the render pass, as the widgets' per-frame input handling expects.
void drawFrame(D3DCOLOR background) {
    CD3D::getDevice()->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1.0f, 0);
    Widget::updateAll();
    Widget::renderAll();
}

// Level 0 of a font's sheet, read once.
struct Sheet {
    int width = 0, height = 0;
    std::vector<uint32_t> texels;
    // On a missing texture or a failed lock the sheet keeps width 0 and no texels. Whoever indexes
    // it must check the width first, as the pixel test does before calling blendText.
    explicit Sheet(UIFont& font) {
        IDirect3DTexture9* texture = font.texture.getStored()->texture;
        D3DSURFACE_DESC desc;
        D3DLOCKED_RECT locked;
        if (!texture || FAILED(texture->GetLevelDesc(0, &desc)) ||
            FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
            return;
        width = int(desc.Width);
        height = int(desc.Height);
        texels.resize(size_t(width) * height);
        // Rows are copied one at a time because the locked surface's pitch may be larger than
        // width * 4. One block copy would then shift every row after the first.
        for (int y = 0; y < height; ++y)
            memcpy(&texels[size_t(y) * width], static_cast<const BYTE*>(locked.pBits) + locked.Pitch * y,
                   size_t(width) * 4);
        texture->UnlockRect(0);
    }
};

// Software reference of the text pass: every glyph quad blended in order (source alpha) over
// the background, the sheet's colour times the text colour.
std::vector<float> blendText(const char* text, UIFont& font, const Sheet& sheet, int originX, int originY, int width,
                             int height, uint32_t colour, uint32_t background) {
    // Three floats per pixel, red first. The values stay unrounded until the comparison, so
    // blending several glyphs over one pixel adds no rounding error of its own.
    std::vector<float> out(size_t(width) * height * 3);
    for (size_t i = 0; i < out.size(); i += 3) {
        out[i] = float((background >> 16) & 0xFF);
        out[i + 1] = float((background >> 8) & 0xFF);
        out[i + 2] = float(background & 0xFF);
    }
    const float tint[3] = {float((colour >> 16) & 0xFF) / 255, float((colour >> 8) & 0xFF) / 255,
                           float(colour & 0xFF) / 255};
    const float tintAlpha = float(colour >> 24) / 255;
    for (int k = 0; text[k]; ++k) {
        // Plain char may be signed. Without the cast, a byte above 127 would give a negative cell
        // and an index outside the sheet.
        const unsigned char byte = static_cast<unsigned char>(text[k]);
        // Each start is computed from the origin and then rounded down, so fractions of the
        // advance do not add up from glyph to glyph. With an advance below 1 neighbouring cells
        // overlap, and the blending order matters.
        const int x0 = int(std::floor(originX + k * font.cellWidth * font.characterAdvance));
        // The sheet holds 16 cells per row, in byte order. 'A' is 65, so it lies in column 1, row
        // 4; with 16 x 16 cells its texels begin at (16, 64).
        const int cellX = int(byte % 16 * font.cellWidth), cellY = int(byte / 16 * font.cellHeight);
        for (int dy = 0; dy < int(font.cellHeight); ++dy)
            for (int dx = 0; dx < int(font.cellWidth); ++dx) {
                const int px = x0 + dx - originX, py = originY + dy - originY;
                // Glyph parts outside the compared rectangle are dropped, which keeps the index
                // below within the output.
                if (px < 0 || py < 0 || px >= width || py >= height) continue;
                const uint32_t texel = sheet.texels[size_t(cellY + dy) * sheet.width + cellX + dx];
                const float a = float(texel >> 24) / 255 * tintAlpha;
                float* pixel = &out[(size_t(py) * width + px) * 3];
                for (int c = 0; c < 3; ++c) {
                    const float source = float((texel >> (16 - 8 * c)) & 0xFF) * tint[c];
                    // Source-over blending on what earlier glyphs left: a source of 255 at alpha
                    // 0.5 over 128 gives 191.5. At alpha 0 the pixel stays as it was.
                    pixel[c] = source * a + pixel[c] * (1 - a);
                }
            }
    }
    return out;
}

// Returns the largest difference among red, green and blue, so one wrong channel cannot hide
// behind two good ones. Expected values are rounded to the nearest whole number, 191.5 to 192,
// before comparing.
int channelDifference(uint32_t pixel, const float* expected) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
        const int got = int((pixel >> (16 - 8 * c)) & 0xFF);
        const int diff = std::abs(got - int(expected[c] + 0.5f));
        if (diff > worst) worst = diff;
    }
    return worst;
}

// The picture is for people to look at and no check depends on it: if the file cannot be opened,
// the function returns quietly and the test goes on.
void writeBitmap(const Frame& frame, const char* path) {
    FILE* file = fopen(path, "wb");
    if (!file) return;
    BITMAPFILEHEADER header = {};
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof(info);
    info.biWidth = frame.width;
    // A negative height marks the rows as stored top to bottom, the order the frame already has.
    // With a positive one the picture would appear upside down.
    info.biHeight = -frame.height;
    info.biPlanes = 1;
    info.biBitCount = 32;
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof(header) + sizeof(info);
    // At 32 bits a pixel the rows need no padding, so the size is headers plus texels: 54 + 800 *
    // 600 * 4 = 1920054 bytes for a full frame.
    header.bfSize = header.bfOffBits + DWORD(frame.texels.size() * 4);
    fwrite(&header, sizeof(header), 1, file);
    fwrite(&info, sizeof(info), 1, file);
    fwrite(frame.texels.data(), 4, frame.texels.size(), file);
    fclose(file);
}

// The tests share one window and one device, so changes to them carry over. The reset test leaves
// the back buffer 640 wide while the first test asserts 800, so the reset test has to run after
// it.
class WidgetDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        _putenv("VELDANA_NO_MESSAGEBOX=1");
        // Loaded as a data file, the program's resources can be read without running any of its
        // code.
        module = LoadLibraryExA(VELDANA_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        Resource::setModule(module);
        window = PixelTest::createWindow("Widget Drawing Test", 800, 600);
        // The engine starts and ends the widgets' shared pieces at its fixed steps.
        CD3D::ModuleSteps& steps = CD3D::get().moduleSteps;
        WidgetEngineSteps::install(steps);
        CD3D::DisplaySettings settings;
        // Failures are not reported here. SetUp checks the module, the device and the fonts, so a
        // failed start shows up as a failure of each test.
        if (module && window && CD3D::get().initDirect3D())
            CD3D::get().init(nullptr, settings, "Widget Drawing Test", window, false);
        // The last argument is the name that UIFont::find looks up later. The glyph resources come
        // from the module set above, so that call must come first.
        UIFont::fromResource(IDR_GLYPHS_REGULAR, 0.4f, 0.75f, 1, "Tahoma");
        UIFont::fromResource(IDR_GLYPHS_BOLD, 0.38f, 0.9f, 6, "Tahoma Black");
    }
    // The engine is freed while its window still exists, and the two checks then confirm that the
    // glyph buffer and the fonts went with it. The resource module is reset before the library is
    // unloaded, so no stale handle stays behind.
    static void TearDownTestSuite() {
        CD3D::get().free();
        EXPECT_FALSE(UIFont::hasVertexBuffer());
        EXPECT_EQ(UIFont::find("Tahoma"), nullptr);
        if (window) DestroyWindow(window);
        Resource::setModule(nullptr);
        if (module) FreeLibrary(module);
    }
    // A failed ASSERT in SetUp keeps the test body from running, which is why the tests use the
    // device and the found fonts without null checks.
    void SetUp() override {
        ASSERT_NE(module, nullptr) << "cannot load " << VELDANA_EXE;
        ASSERT_NE(CD3D::getDevice(), nullptr);
        ASSERT_TRUE(UIFont::hasVertexBuffer());
        ASSERT_NE(UIFont::find("Tahoma"), nullptr);
        ASSERT_NE(UIFont::find("Tahoma Black"), nullptr);
    }
    // The widgets here are locals of the test bodies, already destroyed by now. The list must
    // therefore be emptied without deleting.
    void TearDown() override { Widget::removeAll(false); }

    static HMODULE module;
    static HWND window;
};
HMODULE WidgetDrawing::module = nullptr;
HWND WidgetDrawing::window = nullptr;

}  // namespace

TEST_F(WidgetDrawing, PanelAndTextPixelsAtTheirRectanglesAndCells) {
    // Every pixel position below relies on this width: 800 over 1600 virtual units halves each
    // virtual coordinate.
    ASSERT_EQ(CD3D::backBufferWidth, 800u);
    UIFont* regular = UIFont::find("Tahoma");
    UIFont* bold = UIFont::find("Tahoma Black");
    EXPECT_EQ(regular->cellWidth, 16u);
    EXPECT_EQ(bold->cellHeight, 16u);

    // A red 64 x 32 panel at virtual (100, 100): pixels (50, 50) to (82, 66) on 800 x 600.
    StructTexture red;
    red.create("red panel", 64, 32, 1, 0, StructTexture::formatA8R8G8B8, StructTexture::poolManaged);
    ColorARGB redColour(255, 255, 0, 0);
    red.fill(&redColour);
    Panel panel(&red, 0, 1.0f, 0.1f);
    panel.x = panel.y = 100;
    // show() gives full opacity at once. After fadeIn() the single frame read below would only
    // have reached the first fade step.
    panel.show();

    Text first(regular, 1, -1, 0, 1.0f, 0.1f);
    first.setText("ABC");
    // With virtual units off, x and y are screen pixels, so the comparison can read the frame at
    // the text's own position without scaling.
    first.virtualUnits = 0;
    first.x = 200;
    first.y = 100;
    first.show();
    Text second(bold, 1, -1, 0, 1.0f, 0.1f);
    second.setText("ABC");
    second.virtualUnits = 0;
    second.x = 200;
    second.y = 140;
    // Three different channel values, so a mix-up of red, green and blue in the tint would show in
    // the comparison.
    second.colour = 0xFF2040FFu;
    second.show();

    // The alpha byte is 0 because Frame::at masks it away; the background can then be compared
    // with the results directly.
    const uint32_t background = 0x00808080u;
    drawFrame(background);
    const Frame frame = readBack();
    ASSERT_EQ(frame.width, 800);

    const PanelGeometry::Rect& r = panel.screenRect();
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right, 82);
    EXPECT_EQ(r.bottom, 66);
    // The quad covers left..right-1 and top..bottom-1 (pixel centres on whole coordinates).
    const int inside[][2] = {{50, 50}, {81, 50}, {50, 65}, {81, 65}, {66, 58}};
    for (const auto& p : inside) EXPECT_EQ(frame.at(p[0], p[1]), 0xFF0000u) << p[0] << "," << p[1];
    // One point just beyond each edge, so a quad shifted or stretched by a single pixel fails.
    const int outside[][2] = {{49, 50}, {82, 50}, {50, 49}, {50, 66}};
    for (const auto& p : outside) EXPECT_EQ(frame.at(p[0], p[1]), background) << p[0] << "," << p[1];

    // The text area: every pixel against the software blend of the glyph cells.
    struct Case {
        Text* text;
        UIFont* font;
    };
    for (const Case& c : {Case{&first, regular}, Case{&second, bold}}) {
        SCOPED_TRACE(c.font->name.c_str());
        const Sheet sheet(*c.font);
        ASSERT_EQ(sheet.width, 256);
        // Taller than the 16-pixel cells, so rows of plain background are compared too. The areas
        // span rows 100 to 119 and 140 to 159 and do not meet.
        const int width = 40, height = 20;
        const std::vector<float> expected =
            blendText("ABC", *c.font, sheet, c.text->x, c.text->y, width, height, c.text->colour, background);
        // The worst difference is collected and checked once, so a mismatch gives one failure
        // instead of up to 800.
        int worst = 0, inked = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const float* e = &expected[(size_t(y) * width + x) * 3];
                const uint32_t got = frame.at(c.text->x + x, c.text->y + y);
                const int diff = channelDifference(got, e);
                if (diff > worst) worst = diff;
                if (got != background) ++inked;
            }
        // The small allowance covers rounding in the device's own tinting and blending, which need
        // not match float arithmetic exactly.
        EXPECT_LE(worst, 4);
        EXPECT_GT(inked, 40);  // the glyphs are really there
        // The layout rectangle: widest column 2, one line.
        EXPECT_EQ(c.text->right - c.text->left, std::floor(2 * 16 * c.font->characterAdvance) + 16);
    }
}

TEST_F(WidgetDrawing, SampleOfLabelsSavedAsPicture) {
    UIFont* regular = UIFont::find("Tahoma");
    UIFont* bold = UIFont::find("Tahoma Black");
    auto picture = [](const char* name, int w, int h, ColorARGB fill, ColorARGB frame) {
        StructTexture texture;
        texture.create(name, w, h, 1, 0, StructTexture::formatA8R8G8B8, StructTexture::poolManaged);
        texture.fill(&frame);
        // The frame colour has filled the whole texture, and this rectangle leaves only a rim of
        // it. In the 16 x 16 box it runs from (2, 2) to (13, 13).
        texture.drawRectangle(2, 2, w - 3, h - 3, &fill);
        return texture;
    };
    // The textures are declared before the widgets that are given their addresses, so they are
    // destroyed after them.
    StructTexture normal = picture("button normal", 640, 40, ColorARGB(255, 230, 230, 230), ColorARGB(255, 90, 90, 90));
    StructTexture pressed = picture("button pressed", 640, 40, ColorARGB(255, 180, 200, 240), ColorARGB(255, 40, 60, 120));
    StructTexture hover = picture("button hover", 640, 40, ColorARGB(255, 245, 245, 210), ColorARGB(255, 90, 90, 90));
    StructTexture box = picture("box", 16, 16, ColorARGB(255, 255, 255, 255), ColorARGB(255, 60, 60, 60));
    StructTexture balloon = picture("balloon", 760, 560, ColorARGB(255, 255, 255, 225), ColorARGB(255, 0, 0, 0));

    Panel back(&balloon, 0, 1.0f, 0.1f);
    back.x = 40;
    back.y = 40;
    back.show();
    Button shortButton(&normal, &pressed, &hover, "OK", bold, 1);
    shortButton.x = 80;
    shortButton.y = 80;
    shortButton.colour = 0xFFFFFFFFu;
    shortButton.label.colour = 0xFF000000u;
    shortButton.show();
    Button longButton(&normal, &pressed, &hover, "Show the next tip about the desktop", bold, 1);
    longButton.x = 80;
    longButton.y = 150;
    longButton.label.colour = 0xFF000000u;
    longButton.show();
    Checkbox check(&box, &box, "Do not show this again", bold, 24, -2, 1);
    check.x = 80;
    check.y = 220;
    check.label.colour = 0xFF000000u;
    check.show();
    Text body(bold, 2, 35, 0, 1.0f, 0.1f);
    // The escapes give single bytes whatever the encoding of the source, one glyph cell each: \xC4
    // is 196, column 4 of row 12.
    body.setText("A label of many words that the layout breaks into lines of at most thirty-five "
                 "characters: \xC4rger, K\xF6ln, \xE5ngstr\xF6m, Gr\xF5\xDF\xFB.");
    body.x = 80;
    body.y = 280;
    body.colour = 0xFF000000u;
    body.show();
    // The name has 45 characters and two lines of 18 hold 36, so the layout must cut it; the check
    // on the last break relies on that.
    Text names(regular, 2, 18, 2, 1.0f, 0.1f);
    names.setText("Very long desktop file name of a shortcut.lnk");
    names.x = 900;
    names.y = 80;
    names.show();
    Text shortName(regular, 2, 18, 2, 1.0f, 0.1f);
    shortName.setText("Notes.txt");
    shortName.x = 900;
    shortName.y = 200;
    shortName.show();

    drawFrame(0x00305070u);
    drawFrame(0x00305070u);  // the labels are placed from the layout of the frame before
    const Frame frame = readBack();
    ASSERT_EQ(frame.width, 800);
    writeBitmap(frame, WIDGETS_SAMPLE_PATH);
    // The dots of the two-line limit and the balloon's frame are there.
    EXPECT_EQ(names.layout.breaks[names.layout.breakCount - 1].kind, TextLayout::kDot);
    // The balloon starts at virtual (40, 40), pixel (20, 20), where its black rim lies. The
    // cleared background is not black, so this colour proves the panel was drawn.
    EXPECT_EQ(frame.at(back.screenRect().left, back.screenRect().top), 0x000000u);
}

TEST_F(WidgetDrawing, TextsDrawAgainAfterADeviceReset) {
    // The glyph buffer lives in the default pool: the reset releases it and creates it again.
    RECT rect = {0, 0, 640, 480};
    // Grows the wanted client area by the borders and the caption. Left and top can become
    // negative, so the outer size is taken as right - left and bottom - top.
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top, SWP_NOMOVE | SWP_NOZORDER);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    // No size is passed to the reset, so the 640 checked next shows that it followed the window's
    // new client area.
    ASSERT_TRUE(CD3D::get().reset());
    EXPECT_EQ(CD3D::backBufferWidth, 640u);
    ASSERT_TRUE(UIFont::hasVertexBuffer());

    Text text(UIFont::find("Tahoma"), 0, -1, 0, 1.0f, 0.1f);
    text.setText("HHHH");
    text.virtualUnits = 0;
    text.x = 20;
    text.y = 20;
    text.show();
    drawFrame(0x00000000u);
    const Frame frame = readBack();
    ASSERT_EQ(frame.width, 640);
    int inked = 0;
    // On the black background any other colour counts as ink. The area holds 16 * 30 = 480 pixels
    // and more than 20 must be inked: this shows that glyphs are drawn again, not that they are
    // exact.
    for (int y = 20; y < 36; ++y)
        for (int x = 20; x < 50; ++x) inked += frame.at(x, y) != 0 ? 1 : 0;
    EXPECT_GT(inked, 20);
}
