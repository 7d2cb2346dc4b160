// The wastebasket under Wine: each style built from the program's resources and drawn on a real
// device, empty and filled, saved as PNG files for a reviewer (VELDANA_BASKET_IMAGES); and a real
// delete of a scratch file with the deletion's flags, which must raise the Recycle Bin's count by
// exactly one and change no other file.
#include "base/Log.h"
#include "base/Resource.h"
#include "render/Camera.h"
#include "render/Entity.h"
#include "render/EntityMeshPart.h"
#include "render/Light.h"
#include "support/win32/ProgramImageTest.h"
#include "workspace/DeleteSelection.h"
#include "workspace/Selection.h"
#include "workspace/Shell.h"
#include "workspace/Wastebasket.h"

#include <gtest/gtest.h>

#include <d3d9.h>
#include <d3dx9.h>
#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A selection of no icons: these baskets are drawn and emptied, nothing is dropped into them.
struct NoIcons : Workspace::Selection::Owner {
    std::vector<Workspace::DesktopItem*> none;
    const std::vector<Workspace::DesktopItem*>& getIconList() override { return none; }
    Workspace::Selection::Hit pick(const vec2d&) override { return Workspace::Selection::hitNothing; }
    vec2d screenPosition(Workspace::DesktopItem*) override { return vec2d(); }
    void setSelected(Workspace::DesktopItem*, bool) override {}
    void releaseIcon(Workspace::DesktopItem*) override {}
    void onRightButtonUp() override {}
};
Workspace::Selection& noSelection() {
    static NoIcons owner;
    static Workspace::Selection selection(owner);
    return selection;
}

using Basket = Workspace::Wastebasket;

constexpr int kSize = 320;
constexpr D3DCOLOR kBackground = 0xFF304050;

class WastebasketDeviceTest : public PixelTest::ProgramImageTest {
protected:
    WastebasketDeviceTest() : ProgramImageTest(VELDANA_EXE, VELDANA_BASKET_IMAGES, kSize) {}
    // The eye above and in front of the box, looking down at it.
    static void frame(const BoundingBox& box) {
        ProgramImageTest::frame(box, vec3d(0.4f, -1.0f, -1.1f), 1.05f);
    }

    // Draws the scene and saves it; returns the frame's pixels.
    PixelTest::Image drawAndSave(const std::string& name) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
        Entity::renderAll(0);
        IDirect3DSurface9* back = nullptr;
        PixelTest::Image image;
        if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) return image;
        const std::string path = folder + "/" + name + ".png";
        EXPECT_TRUE(SUCCEEDED(D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_PNG, back, nullptr, nullptr))) << path;
        image = PixelTest::readSurface(back);
        back->Release();
        return image;
    }
};

TEST_F(WastebasketDeviceTest, EachStyleIsDrawnEmptyAndFilled) {
    const char* names[] = {"metal", "glass_normal", "glass_modern"};
    for (int style = 0; style < Basket::kStyleCount; ++style) {
        SCOPED_TRACE(names[style]);
        Basket basket(noSelection());
        Registry::Key none = nullptr;
        basket.setStyle(style, none);
        basket.world.setIdentity();
        basket.update();
        ASSERT_NE(nullptr, basket.getTrashPart());
        frame(BoundingBox(basket.box));
        EnvMap::update(&basket.getEnvironmentMap(), vec3d(), 0);

        basket.setFill(0.0f);
        const PixelTest::Image empty = drawAndSave(std::to_string(style) + "_" + names[style] + "_empty");
        // Four items: the paper shows well above the floor, below the rim.
        basket.setFill(4 * Basket::kFillPerItem);
        const PixelTest::Image filled = drawAndSave(std::to_string(style) + "_" + names[style] + "_filled");
        ASSERT_EQ(empty.pixels.size(), size_t(kSize * kSize));
        ASSERT_EQ(filled.pixels.size(), empty.pixels.size());

        int covered = 0, changed = 0;
        for (size_t i = 0; i < empty.pixels.size(); ++i) {
            if ((empty.pixels[i] & 0xFFFFFF) != (kBackground & 0xFFFFFF)) ++covered;
            if ((empty.pixels[i] & 0xFFFFFF) != (filled.pixels[i] & 0xFFFFFF)) ++changed;
        }
        EXPECT_GT(covered, kSize * kSize / 20) << "the basket hardly shows";
        EXPECT_GT(changed, kSize * kSize / 100) << "the filling does not show";
        basket.free();
    }
}

// The scratch folder lives in this run's own Wine world: its temporary folder inside the prefix,
// and the trash under the run's own home.
TEST(WastebasketDeleteTest, ADeleteToTheRecycleBinRaisesItsCountByOne) {
    // The run's scripts name its throw-away world; the trash then lies under its own home.
    if (!std::getenv("VELDANA_WINE_ROOT")) GTEST_SKIP() << "not in a throw-away Wine world";
    char temp[MAX_PATH] = {};
    ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
    const std::string folder = std::string(temp) + "veldana-basket-" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string doomed = folder + "\\dropped.txt", kept = folder + "\\kept.txt";
    std::ofstream(doomed) << "into the basket";
    std::ofstream(kept) << "stays";

    Workspace::Shell& shell = Workspace::Shell::current();
    const int64_t before = shell.getRecycleBinCount();
    ASSERT_GE(before, 0);
    // The deletion's own flags, without the confirmation nobody would answer here.
    const Workspace::Shell::OperationResult result =
        shell.fileOperation(Workspace::Shell::opDelete, {String(doomed.c_str())}, String(),
                            Workspace::DeleteSelection::kFlags | Workspace::Shell::kNoConfirmation);
    EXPECT_TRUE(result.succeeded);
    EXPECT_EQ(before + 1, shell.getRecycleBinCount());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(doomed.c_str()));
    std::ifstream in(kept);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ("stays", text);
    in.close();

    DeleteFileA(kept.c_str());
    RemoveDirectoryA(folder.c_str());
}

std::vector<std::string>& traceLines() {
    static std::vector<std::string> lines;
    return lines;
}
void captureTrace(const char* text) { traceLines().push_back(text); }

// The user's scheme sound in this run's own registry: its path with %SystemRoot% replaced by the
// real Windows folder, and the trace line of a missing value.
TEST(WastebasketSoundTest, TheSchemeSoundIsReadFromTheUsersRegistry) {
    if (!std::getenv("VELDANA_WINE_ROOT")) GTEST_SKIP() << "not in a throw-away Wine world";
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, Basket::kSoundSchemeKey, 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, &key, nullptr));
    char windows[MAX_PATH] = {};
    ASSERT_GT(GetWindowsDirectoryA(windows, MAX_PATH), 0u);
    Log::open("wastebasket-sound.log");
    Log::useDebugOutput(&captureTrace);
    Basket basket(noSelection());
    struct Case {
        bool stored;
        std::string expected;
    };
    const Case cases[] = {{true, std::string("sPath: ") + windows + "\\Media\\veldana-none.wav"},
                          {false, "in RegQueryValueEx"}};
    for (const Case& c : cases) {
        if (c.stored) {
            const char value[] = "%SystemRoot%\\Media\\veldana-none.wav";
            RegSetValueExA(key, nullptr, 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(value), sizeof value);
        } else {
            RegDeleteValueA(key, nullptr);
        }
        traceLines().clear();
        basket.playEmptySound();
        bool found = false;
        for (const std::string& line : traceLines()) found = found || line.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << c.expected;
    }
    Log::useDebugOutput(nullptr);
    Log::close();
    DeleteFileA("wastebasket-sound.log");
    RegCloseKey(key);
    RegDeleteKeyA(HKEY_CURRENT_USER, Basket::kSoundSchemeKey);
}

}  // namespace
