// The generated resources as Windows finds them in the built program: the pointers and the
// icon load through the user interface calls the program uses, the glyph sheets and sounds
// are RCDATA of the sizes and formats their loaders read.
#include "base/Resource.h"
#include "ResourceIds.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

namespace {

// The module is loaded once for the suite; each test hands it to Resource and takes it back
// afterwards, so Resource keeps no handle that the suite's end has freed.
class GeneratedResourcesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Loaded as a data file, the program's resources can be read without running its code or
        // resolving its imports.
        module = LoadLibraryExA(VELDANA_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    static void TearDownTestSuite() {
        if (module) FreeLibrary(module);
        module = nullptr;
    }
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so the tests can use the module without
        // checking it.
        ASSERT_NE(module, nullptr) << "cannot load " << VELDANA_EXE;
        Resource::setModule(module);
    }
    void TearDown() override { Resource::setModule(nullptr); }

    static HMODULE module;
};
HMODULE GeneratedResourcesTest::module = nullptr;

TEST_F(GeneratedResourcesTest, PointersLoadWithTheirHotSpotInTheCentre) {
    for (int id : {IDCUR_MOVE, IDCUR_ROTATE}) {
        HCURSOR cursor = LoadCursorA(module, MAKEINTRESOURCEA(id));
        ASSERT_NE(cursor, nullptr) << "cursor " << id;
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(cursor, &info)) << "cursor " << id;
        EXPECT_FALSE(info.fIcon) << "cursor " << id;
        // Pixels count from 0 to 31, so 15 is the one just before the middle of a 32 pixel
        // pointer.
        EXPECT_EQ(info.xHotspot, 15u) << "cursor " << id;
        EXPECT_EQ(info.yHotspot, 15u) << "cursor " << id;
        BITMAP mask = {};
        ASSERT_TRUE(GetObjectA(info.hbmMask, sizeof mask, &mask));
        EXPECT_EQ(mask.bmWidth, 32) << "cursor " << id;
        // GetIconInfo makes new bitmaps that the caller must delete. A monochrome pointer has no
        // colour bitmap; its mask then holds both halves, one above the other, so only the width
        // is compared.
        if (info.hbmColor) DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
}

TEST_F(GeneratedResourcesTest, ProgramIconHasTheTraySizeAndTheLargerOnes) {
    for (int size : {16, 32, 48}) {
        // Without LR_SHARED the icon belongs to the caller and is destroyed at the end of each
        // round.
        HICON icon = static_cast<HICON>(
            LoadImageA(module, MAKEINTRESOURCEA(IDI_VELDANA), IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr) << size;
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(icon, &info)) << size;
        EXPECT_TRUE(info.fIcon);
        ASSERT_NE(info.hbmColor, nullptr) << size;
        BITMAP colour = {};
        ASSERT_TRUE(GetObjectA(info.hbmColor, sizeof colour, &colour));
        EXPECT_EQ(colour.bmWidth, size);
        EXPECT_EQ(colour.bmHeight, size);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
    // LoadIconA returns a shared icon at the system's default size, which must not be destroyed.
    EXPECT_NE(LoadIconA(module, MAKEINTRESOURCEA(IDI_VELDANA)), nullptr);
}

TEST_F(GeneratedResourcesTest, GlyphSheetsAndSoundsAreRcdataOfTheirFormat) {
    struct Case {
        int id;
        const char* magic;
        int size;  // 0: not fixed
    } cases[] = {
        {IDR_GLYPHS_REGULAR, "\x0a\x05\x01\x08", 0},  // 8-bit PCX with palette
        {IDR_GLYPHS_BOLD, "\x0a\x05\x01\x08", 0},
        {IDR_SOUND_ICON_HIT, "RIFF", 44 + 2510},
        {IDR_SOUND_ICON_DRAGGING, "RIFF", 44 + 313872},
    };
    for (const Case& c : cases) {
        Resource resource(c.id, Resource::rcData);
        ASSERT_TRUE(resource.isOpen()) << "RCDATA " << c.id;
        char head[4] = {};
        ASSERT_EQ(resource.read(head, 4), 4) << "RCDATA " << c.id;
        // The four bytes read have no terminator and may be binary, hence memcmp and not a string
        // comparison.
        EXPECT_EQ(std::memcmp(head, c.magic, 4), 0) << "RCDATA " << c.id;
        if (c.size) {
            EXPECT_EQ(resource.size(), c.size) << "RCDATA " << c.id;
        }
    }
}

}  // namespace
