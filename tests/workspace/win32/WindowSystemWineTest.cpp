// The window system of Windows, for real: one pointer reading finds the main window under its own
// client area and not beside it, with screen and client coordinates; a posted command arrives;
// where the shell has no desktop view (Wine), the desktop folder's own menu opens.
#include "workspace/WindowSystem.h"

#include "render/CD3D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>
#include <objbase.h>

namespace {

using WindowSystem = Workspace::WindowSystem;

UINT lastCommand = 0;

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) lastCommand = UINT(LOWORD(wParam));
    return DefWindowProcA(window, message, wParam, lParam);
}

class WindowSystemWineTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "WindowSystemWineTest";
        RegisterClassA(&windowClass);
        window = CreateWindowA("WindowSystemWineTest", "test", WS_POPUP | WS_VISIBLE, 100, 100, 200, 150, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        pump();
        saved = CD3D::get().window;
        CD3D::get().window = reinterpret_cast<HWND__*>(window);
        CoInitialize(nullptr);  // the shell's menus
    }
    void TearDown() override {
        CD3D::get().window = saved;
        DestroyWindow(window);
        CoUninitialize();
    }
    static void pump() {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }

    HWND window = nullptr;
    HWND__* saved = nullptr;
};

TEST_F(WindowSystemWineTest, OneReadingFindsTheMainWindowUnderItsClientAreaOnly) {
    WindowSystem& system = WindowSystem::current();
    POINT centre{100, 75};
    ClientToScreen(window, &centre);
    const struct {
        int dx;
        bool over;
        int32_t clientX;
    } rows[] = {{0, true, 100}, {400, false, 500}};
    for (const auto& r : rows) {
        ASSERT_TRUE(SetCursorPos(centre.x + r.dx, centre.y));
        const PointerReading pointer = system.readPointer();
        EXPECT_EQ(pointer.screenX, int32_t(centre.x) + r.dx) << r.dx;
        EXPECT_EQ(pointer.screenY, int32_t(centre.y)) << r.dx;
        EXPECT_EQ(pointer.clientX, r.clientX) << r.dx;
        EXPECT_EQ(pointer.clientY, 75) << r.dx;
        EXPECT_EQ(pointer.overWindow, r.over) << r.dx;
        EXPECT_EQ(pointer.overWindowOrChild, r.over) << r.dx;
        EXPECT_FALSE(pointer.leftDown) << r.dx;
    }
}

// The texts of the popup menu open now, read from inside its modal loop, which is then closed.
std::vector<std::string> menuTexts;
bool menuSeen = false;
void CALLBACK readAndCloseMenu(HWND, UINT, UINT_PTR, DWORD) {
    if (HWND popup = FindWindowA("#32768", nullptr)) {
        menuSeen = true;
        HMENU menu = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0));
        for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
            char text[128] = "";
            const UINT state = GetMenuState(menu, UINT(i), MF_BYPOSITION);
            if (state & MF_SEPARATOR)
                menuTexts.push_back("-");
            else if (GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION) > 0)
                menuTexts.push_back(std::string(text) + (state & (MF_GRAYED | MF_DISABLED) ? " (off)" : "") +
                                    (GetSubMenu(menu, i) ? " >" : ""));
        }
    }
    EndMenu();
}

TEST_F(WindowSystemWineTest, CommandsArriveAndWithoutAShellViewTheDesktopFoldersMenuOpens) {
    WindowSystem& system = WindowSystem::current();
    lastCommand = 0;
    system.postCommand(30006);
    pump();
    EXPECT_EQ(lastCommand, 30006u);

    // No Progman here: the desktop folder's menu opens at the cursor (under Wine: Line up Icons,
    // Refresh, Paste, Paste as Link, Properties); closing it sends nothing.
    lastCommand = 0;
    menuSeen = false;
    menuTexts.clear();
    const UINT_PTR timer = SetTimer(nullptr, 0, 200, &readAndCloseMenu);
    system.showDesktopMenu(WindowSystem::Point{150, 120});
    KillTimer(nullptr, timer);
    pump();
    EXPECT_TRUE(menuSeen);
    EXPECT_EQ(lastCommand, 0u);
    bool paste = false;
    for (const std::string& text : menuTexts) paste = paste || text.find("Paste") != std::string::npos;
    std::string all;
    for (const std::string& text : menuTexts) all += "[" + text + "] ";
    EXPECT_TRUE(paste) << all;

    const uint32_t before = system.now();
    Sleep(20);
    EXPECT_GE(system.now() - before, 15u);
}

}  // namespace
