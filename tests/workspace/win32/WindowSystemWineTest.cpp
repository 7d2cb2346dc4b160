// The window system of Windows, for real: one pointer reading finds the main window under its own
// client area and not beside it, with screen and client coordinates, a posted command arriving, and the shell's desktop menu
// asked for where the shell has no desktop view (a test desktop) doing nothing.
#include "workspace/WindowSystem.h"

#include "render/CD3D.h"

#include <gtest/gtest.h>

#include <windows.h>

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
    }
    void TearDown() override {
        CD3D::get().window = saved;
        DestroyWindow(window);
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

TEST_F(WindowSystemWineTest, CommandsArriveAndTheDesktopMenuWithoutAShellViewDoesNothing) {
    WindowSystem& system = WindowSystem::current();
    lastCommand = 0;
    system.postCommand(30006);
    pump();
    EXPECT_EQ(lastCommand, 30006u);
    // No Progman here: the request must neither crash nor send anything to the main window.
    lastCommand = 0;
    system.showDesktopMenu(WindowSystem::Point{-1280, 300});
    pump();
    EXPECT_EQ(lastCommand, 0u);
    const uint32_t before = system.now();
    Sleep(20);
    EXPECT_GE(system.now() - before, 15u);
}

}  // namespace
